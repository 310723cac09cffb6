/*
 * Reads one supplier's line of a payment sheet with its deliveries or purchases, lays it out as a
 * dot-matrix slip, and sends slips to the chosen printer, the preview or a redirected destination.
 * leFichaLeite and leFichaProdutos build the data from the window's dataset and from a query run
 * in the caller's transaction. montaFichaLeite and montaFichaProdutos turn that data into rows
 * through Paginas, which draws the heading again on each new page. SaidaFichas::abre picks the way
 * out, and imprime lays out and sends each slip in turn through envia, then tells the user the
 * outcome. A single process-wide destination, swapped by RedirecionaFichas, takes the place of the
 * printer while it is set.
 */
#include "suppliers/fichasfolha.h"

#include "app/mensagens.h"
#include "db/dataset.h"
#include "reports/dotmatrix.h"
#include "reports/dotmatrixfont.h"
#include "reports/dotmatrixpreview.h"
#include "reports/format.h"
#include "reports/rawprint.h"
#include "suppliers/folhapagamento.h"
#include "suppliers/impressaofolha.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;
using reports::DotMatrixDocument;

namespace suppliers {

namespace {

// Last row a page holds; Paginas starts a new page when a block of rows would end past it, so rows
// 1 to 66 are the usable ones.
constexpr int kUltimaLinha = 66;
constexpr int kLargura = 83; // the rules
// Formats given to d.number: money columns of the body (kValor), the closing money amounts with
// the currency sign (kReais) and product unit counts (kQuantidade).
const QString kValor = u"##,#0.00"_s;
const QString kReais = u"R$ ##,#0.00"_s;
const QString kQuantidade = u"##,#0"_s;
const QString kLitros = u"0.##"_s; // quantities as plain numbers, as the sheet shows them
// Attribute for the supplier's name and every amount of the closing rows.
constexpr auto kNegrito = DotMatrixDocument::Bold;

// Prices per litre are kept as doubles; read to a few more places than any
// price typed, so that nothing is lost before the values are rounded.
constexpr int kCasasPreco = 6;

// Litres are placed with d.text, already formatted here with kLitros, rather than through
// d.number.
QString litros(const QVariant &v)
{
    return reports::formatValue(v, kLitros);
}

// A slip's date takes 8 columns, dd/mm/yy: the table's bar after it stands.
QString dia(const QDate &d)
{
    // An invalid date gives an empty cell instead of text, so the bars around it still stand.
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

// Draws a vertical bar at each listed column of one row; each body row gets the same list, so the
// table's borders line up from row to row.
void barras(DotMatrixDocument &d, int linha, std::initializer_list<int> colunas)
{
    for (int c : colunas)
        d.text(linha, c, u"|"_s);
}

// Horizontal rule across the slip's whole width on one row.
void regua(DotMatrixDocument &d, int linha)
{
    d.rule(linha, 1, kLargura);
}

// Rows of a slip page after page: the heading on every page, the body's
// rows under it, and the closing rows together after the last one.
class Paginas
{
public:
    // Draws the heading at once, so the first page has it before any body row is asked for;
    // m_linha starts at the body's first row.
    Paginas(DotMatrixDocument &d, int primeiraDoCorpo, std::function<void()> cabecalho)
        : m_d(d), m_primeira(primeiraDoCorpo), m_cabecalho(std::move(cabecalho)), m_linha(primeiraDoCorpo)
    {
        m_cabecalho();
    }
    // The row of the next body row.
    int proxima() { return reserva(1); }
    // The first of `quantas` rows on one page.
    int reserva(int quantas)
    {
        // A block of `quantas` rows that would end past row 66 goes whole to a new page. On the
        // milk slip (body from row 8), rows 8 to 66 take 59 deliveries and a 60th moves to row 8
        // of page two; the closing block of 9 rows fits only while m_linha is 58 or less, since 58
        // + 9 - 1 = 66.
        if (m_linha + quantas - 1 > kUltimaLinha) {
            m_d.newPage();
            // The heading is drawn on the new page before the row counter goes back to the body's
            // first row.
            m_cabecalho();
            m_linha = m_primeira;
        }
        const int r = m_linha;
        m_linha += quantas;
        return r;
    }

private:
    // The document pages are added to; it must outlive this object.
    DotMatrixDocument &m_d;
    int m_primeira;
    // Draws the heading rows above m_primeira; called once for each page.
    std::function<void()> m_cabecalho;
    // Next free row on the current page.
    int m_linha;
};

// Heading rows 1, 3 and 4 shared by both slips: the company name, the slip's title and the
// supplier's trimmed name.
void topo(DotMatrixDocument &d, const QString &razaoSocial, const QString &titulo, const QString &nome)
{
    d.text(1, 23, razaoSocial.trimmed(), DotMatrixDocument::Bold | DotMatrixDocument::Expanded);
    d.text(3, 36, titulo, DotMatrixDocument::Bold | DotMatrixDocument::Italic);
    d.text(4, 2, u"Fornecedor:"_s);
    d.text(4, 14, nome.trimmed(), kNegrito);
}

// The contact text, indented by five spaces, as the slip's last row.
void contato(DotMatrixDocument &d, int linha)
{
    d.text(linha, 1, u"     "_s + textoContatoFabricante());
}

// The closing rows both slips share.
void creditoEHaver(DotMatrixDocument &d, int linha, const LinhaDaFicha &l)
{
    // Credit on the left half and haver on the right, both taken from the line as the window shows
    // it, not summed from the body rows.
    d.text(linha, 7, u"TOTAL CREDITO "_s);
    d.number(linha, 25, l.credito, kReais, kNegrito);
    d.text(linha, 52, u"TOTAL HAVER "_s);
    d.number(linha, 67, l.haver, kReais, kNegrito);
}

// The line's net between the outer bars at columns 1 and 84.
void liquido(DotMatrixDocument &d, int linha, const LinhaDaFicha &l)
{
    barras(d, linha, {1, 84});
    d.text(linha, 33, u"LIQUIDO "_s);
    d.number(linha, 42, l.liquido, kReais, kNegrito);
}

// Takes the line's amounts from the window's dataset: on the milk side TOTALCREDITO, TOTALHAVER
// and LIQUIDO, on the products side TOTALOUTROS, HAVERPRODUTOS and LIQUIDOPRODUTOS; litres and
// prices are read on either side. folha.linhas is dereferenced without a check, so it must be set.
LinhaDaFicha linhaDaTela(const FolhaNaTela &folha, int posicao)
{
    const db::Dataset &l = *folha.linhas;
    const bool leite = folha.lado == LadoFolha::Leite;
    LinhaDaFicha f;
    f.nome = l.value(posicao, u"NOME"_s).toString();
    f.fornecedor = l.value(posicao, u"CD_FORNECEDOR"_s);
    f.linha = l.value(posicao, u"CD_PAG_FORNECEDOR"_s);
    f.credito = l.value(posicao, leite ? u"TOTALCREDITO"_s : u"TOTALOUTROS"_s);
    f.haver = l.value(posicao, leite ? u"TOTALHAVER"_s : u"HAVERPRODUTOS"_s);
    f.liquido = l.value(posicao, leite ? u"LIQUIDO"_s : u"LIQUIDOPRODUTOS"_s);
    f.litrosBom = l.value(posicao, u"QUANTLTBOM"_s);
    f.litrosAcido = l.value(posicao, u"QUANTLTACIDO"_s);
    f.precoBom = l.value(posicao, u"PRECOLTBOM"_s);
    f.precoAcido = l.value(posicao, u"PRECOLTACIDO"_s);
    return f;
}

// Runs the slip's detail query with the parameters parametrosDaLinha builds; query and parameters
// match only when both come from the same folha.lancada.
db::Result leDetalhe(db::Transaction &tx, const FolhaNaTela &folha, const LinhaDaFicha &l, const QString &sql)
{
    return tx.execute(sql, parametrosDaLinha(folha.lancada, folha.data, l.fornecedor, l.linha));
}

// Value of one delivery: the litres read to 2 decimal places times the price, the product kept to
// 2 places (cents).
db::Decimal valor(const QVariant &litros, const db::Decimal &preco)
{
    return db::Decimal::fromVariant(litros, 2).multipliedBy(preco, 2);
}

} // namespace

// Appended after five spaces as the last row of each slip by contato.
QString textoContatoFabricante()
{
    return u"Corvena - sistema de gestão de laticínios"_s;
}

// The prices are turned into Decimals once, with kCasasPreco places, and every delivery's litres
// are multiplied by them; the litres themselves stay as the query returned them.
FichaLeite leFichaLeite(db::Transaction &tx, const FolhaNaTela &folha, int posicao)
{
    FichaLeite f;
    f.linha = linhaDaTela(folha, posicao);
    const db::Decimal precoBom = db::Decimal::fromVariant(f.linha.precoBom, kCasasPreco);
    const db::Decimal precoAcido = db::Decimal::fromVariant(f.linha.precoAcido, kCasasPreco);
    const db::Result r = leDetalhe(tx, folha, f.linha, sqlEntregasDaLinha(folha.lancada));
    // Column positions are looked up once, so each row is then read by index.
    const int dia = r.columnIndex(u"DTENTRADA"_s), bom = r.columnIndex(u"QUANTLTBOM"_s),
              acido = r.columnIndex(u"QUANTLTACIDO"_s);
    f.entregas.reserve(r.rowCount());
    for (const QVector<QVariant> &linha : r.rows()) {
        EntregaDaFicha e;
        e.dia = linha[dia].toDate();
        e.litrosBom = linha[bom];
        e.litrosAcido = linha[acido];
        // Each delivery's values are computed here from the line's prices, not read from the
        // database.
        e.valorBom = valor(e.litrosBom, precoBom);
        e.valorAcido = valor(e.litrosAcido, precoAcido);
        f.entregas.push_back(std::move(e));
    }
    return f;
}

// Purchases are copied as the query returns them, in its order; nothing is recomputed, so the slip
// shows the stored quantities and values.
FichaProdutos leFichaProdutos(db::Transaction &tx, const FolhaNaTela &folha, int posicao)
{
    FichaProdutos f;
    f.linha = linhaDaTela(folha, posicao);
    const db::Result r = leDetalhe(tx, folha, f.linha, sqlComprasDaLinha(folha.lancada));
    f.compras.reserve(r.rowCount());
    for (int i = 0; i < r.rowCount(); ++i)
        f.compras.push_back({r.value(i, u"DTENTRADA"_s).toDate(), r.value(i, u"NOME"_s).toString(),
                             r.value(i, u"QUANT"_s), r.value(i, u"TOTALKG"_s), r.value(i, u"VLRUNIT"_s),
                             r.value(i, u"VLRTOTAL"_s)});
    return f;
}

// Milk slip: heading in rows 1 to 7 of each page, one body row per delivery from row 8, then a
// closing block of 9 rows kept on one page.
void montaFichaLeite(DotMatrixDocument &d, const FichaLeite &ficha, const QString &razaoSocial)
{
    const LinhaDaFicha &l = ficha.linha;
    d.setCaption(u"Compra de Leite - "_s + l.nome.trimmed());
    // The heading lambda captures d and l by reference; Paginas calls it now and at every new
    // page, so both must live as long as `paginas`.
    Paginas paginas(d, 8, [&] {
        topo(d, razaoSocial, u"COMPRA DE LEITE"_s, l.nome);
        for (const auto &[coluna, titulo] : {std::pair{2, u"DT COMPRA "_s}, {13, u"QNT. LT. BOM"_s}, {31, u"VALOR"_s},
                                             {43, u"QNT. LT. ACIDO"_s}, {63, u"VALOR "_s}, {76, u"TOTAL"_s}})
            d.text(6, coluna, titulo);
        regua(d, 7);
    });

    for (const EntregaDaFicha &e : ficha.entregas) {
        const int r = paginas.proxima();
        // Seven bars split the row into date, good litres, their value, acid litres, their value
        // and the row's total.
        barras(d, r, {1, 12, 26, 41, 57, 71, 84});
        d.text(r, 3, dia(e.dia));
        d.text(r, 17, litros(e.litrosBom));
        d.number(r, 29, e.valorBom.toVariant(), kValor);
        d.text(r, 48, litros(e.litrosAcido));
        d.number(r, 61, e.valorAcido.toVariant(), kValor);
        // The row's total is the sum of the two values computed in leFichaLeite.
        d.number(r, 74, (e.valorBom + e.valorAcido).toVariant(), kValor);
    }

    // Nine closing rows, b to b+8: rule, credit and haver, rule, litres, prices, rule, net, rule,
    // contact; reserving them together keeps the block from being split by a page break.
    const int b = paginas.reserva(9);
    // The bar at column 41 divides the good-milk half from the acid-milk half on rows b to b+4.
    for (int r = b; r <= b + 4; ++r)
        barras(d, r, {1, 41, 84});
    regua(d, b);
    creditoEHaver(d, b + 1, l);
    regua(d, b + 2);
    d.text(b + 3, 7, u"QNT LEITE BOM "_s);
    d.text(b + 3, 31, litros(l.litrosBom), kNegrito);
    d.text(b + 3, 52, u"QNT LEITE ACIDO "_s);
    d.text(b + 3, 74, litros(l.litrosAcido), kNegrito);
    d.text(b + 4, 7, u"PREÇO UNITARIO"_s);
    // The unit prices print from the line as read, not from the Decimal copies used for the body
    // values.
    d.number(b + 4, 25, l.precoBom, kReais, kNegrito);
    d.text(b + 4, 52, u"PREÇO UNITARIO"_s);
    d.number(b + 4, 67, l.precoAcido, kReais, kNegrito);
    barras(d, b + 5, {1, 84});
    regua(d, b + 5);
    liquido(d, b + 6, l);
    regua(d, b + 7);
    contato(d, b + 8);
}

// Products slip: heading in rows 1 to 9 of each page, body from row 10, closing block of 6 rows.
void montaFichaProdutos(DotMatrixDocument &d, const FichaProdutos &ficha, const QString &razaoSocial)
{
    const LinhaDaFicha &l = ficha.linha;
    d.setCaption(u"Compra de Produtos - "_s + l.nome.trimmed());
    Paginas paginas(d, 10, [&] {
        topo(d, razaoSocial, u"COMPRA DE PRODUTOS"_s, l.nome);
        regua(d, 6);
        for (const auto &[coluna, titulo] :
             {std::pair{2, u"DT ENTRADA "_s}, {16, u"PRODUTO"_s}, {33, u"QNT (UN)"_s}, {45, u"TOTAL KG"_s},
              {60, u"VALOR KG "_s}, {72, u"VALOR TOTAL"_s}})
            d.text(8, coluna, titulo);
        regua(d, 9);
    });

    for (const CompraDaFicha &c : ficha.compras) {
        const int r = paginas.proxima();
        // the name stops at the bar of its column, so that it never runs
        // into the quantity
        d.text(r, 13, c.produto.trimmed().left(std::min(29, 32 - 13)));
        barras(d, r, {1, 12, 32, 42, 57, 71, 84});
        d.text(r, 3, dia(c.dia));
        d.number(r, 34, c.quantidade, kQuantidade);
        d.number(r, 48, c.totalKg, kValor);
        d.number(r, 61, c.valorKg, kValor);
        d.number(r, 74, c.valorTotal, kValor);
    }

    // Six closing rows, b to b+5: rule, credit and haver, rule, net, rule, contact.
    const int b = paginas.reserva(6);
    barras(d, b, {1, 42, 84});
    regua(d, b);
    barras(d, b + 1, {1, 42, 84});
    creditoEHaver(d, b + 1, l);
    regua(d, b + 2);
    liquido(d, b + 3, l);
    regua(d, b + 4);
    contato(d, b + 5);
}

// ---------------------------------------------------------------------------
// printing

namespace {

// Destination shared by every SaidaFichas; empty until a RedirecionaFichas sets it. Being a
// function-local static, it is built on first use.
DestinoFichas &destino()
{
    static DestinoFichas d;
    return d;
}

} // namespace

// The count of slips already sent is added only when more than one slip was being printed; with an
// empty printer name the message leaves the printer out.
QString textoFichaNaoImpressa(const QString &fornecedor, const QString &impressora, int enviadas, int total)
{
    QString texto = impressora.isEmpty()
                        ? u"Não foi possível imprimir a folha de %1."_s.arg(fornecedor.trimmed())
                        : u"Não foi possível imprimir a folha de %1 na impressora %2."_s.arg(fornecedor.trimmed(),
                                                                                          impressora);
    if (total > 1)
        texto += u" Antes dela foram enviadas %1 de %2 folhas."_s.arg(enviadas).arg(total);
    return texto;
}

QString textoImpressoraRemovida(const QString &impressora)
{
    return u"A impressora %1 não existe mais neste computador: foi removida do serviço de impressão."_s.arg(
        impressora);
}

QString textoImpressoraNaoRespondeu(const QString &impressora)
{
    return u"A impressora %1 não respondeu: o serviço de impressão (%2) não deu resposta em %3 segundos."_s
        .arg(impressora, reports::printServiceName())
        .arg(reports::kPrintServiceSeconds);
}

QString textoEscolherOutraImpressora()
{
    return u"Deseja escolher outra impressora para as folhas?"_s;
}

// Singular wording for exactly one slip; an empty printer name, as with a redirected destination,
// drops the printer from the sentence.
QString textoFichasEnviadas(int enviadas, const QString &impressora)
{
    const QString folhas = enviadas == 1 ? u"1 folha enviada"_s : u"%1 folhas enviadas"_s.arg(enviadas);
    return impressora.isEmpty() ? folhas + u" à impressora."_s : u"%1 à impressora %2."_s.arg(folhas, impressora);
}

QString textoFichasRetidas(int retidas, const QString &impressora)
{
    const QString folhas = retidas == 1 ? u"1 folha ficou"_s : u"%1 folhas ficaram"_s.arg(retidas);
    return u"%1 na fila da impressora %2, que está pausada: nada foi impresso ainda. As folhas saem quando a "
           u"impressora for retomada."_s.arg(folhas, impressora);
}

// While a destination is set, no printer is asked for and the result holds no choice, which makes
// envia use the destination. Otherwise the user's choice is taken, and nothing is returned when
// there is none.
std::optional<SaidaFichas> SaidaFichas::abre(QWidget *pai, app::ComVisualizar visualizar)
{
    if (destino())
        return SaidaFichas(std::nullopt);
    if (auto escolha = app::impressoraFichas(pai, visualizar))
        return SaidaFichas(std::move(escolha));
    return std::nullopt;
}

QString SaidaFichas::impressora() const
{
    // Empty when redirected, which the message functions take as no printer to name.
    return m_escolha ? m_escolha->impressora : QString();
}

reports::PrintJob SaidaFichas::envia(const DotMatrixDocument &ficha) const
{
    // Redirected: the result is Sent only when the destination is still set and accepts the
    // document; an empty or refusing destination gives Refused with a reason.
    if (!m_escolha) {
        const DestinoFichas &d = destino();
        if (d && d(ficha))
            return {reports::PrintJob::Sent, {}};
        return {reports::PrintJob::Refused, u"o destino das folhas não as aceitou"_s};
    }
    // Text mode sends the document's ESC/P bytes raw. Otherwise the document is rendered to PDF,
    // and an empty PDF is reported as the dot-matrix font problem.
    if (m_escolha->modoTexto)
        return reports::printJob(m_escolha->impressora, ficha.caption(), ficha.escP());
    const QByteArray pagina = ficha.pdf();
    if (pagina.isEmpty())
        return {reports::PrintJob::Refused, reports::dotMatrixFontProblem()};
    return reports::printJob(m_escolha->impressora, ficha.caption(), pagina, reports::JobFormat::Pdf);
}

// Lays out every slip's document first, then opens the preview. Its print callback asks for the
// slips' printer without the preview option, so printing from the preview does not open another
// preview.
void visualizaFichas(const std::vector<FichaParaImprimir> &fichas, QWidget *pai)
{
    QList<DotMatrixDocument> documentos;
    documentos.reserve(static_cast<qsizetype>(fichas.size()));
    for (const FichaParaImprimir &ficha : fichas) {
        documentos.append(DotMatrixDocument());
        ficha.monta(documentos.last());
    }
    // The names are copied out, and the callback captures them by value, so it keeps them after
    // `fichas` is gone.
    const QStringList fornecedores = [&] {
        QStringList nomes;
        for (const FichaParaImprimir &ficha : fichas)
            nomes << ficha.fornecedor;
        return nomes;
    }();
    reports::preview(
        documentos, pai,
        [fornecedores](const QList<DotMatrixDocument> &docs, QWidget *janela) {
            // printed on the slips' printer, asked for (without the preview
            // again) when none is chosen yet
            const auto saida = SaidaFichas::abre(janela, app::ComVisualizar::Nao);
            if (!saida)
                return;
            std::vector<FichaParaImprimir> copias;
            // Each copy's monta only assigns the document already built, so printing from the
            // preview sends the documents as they were shown instead of laying them out again.
            for (qsizetype i = 0; i < docs.size(); ++i)
                copias.push_back({fornecedores[i], [doc = docs[i]](DotMatrixDocument &d) { d = doc; }});
            // The count is announced at the end only when more than one document is printed.
            saida->imprime(copias, docs.size() > 1, janela);
        },
        [](QWidget *janela) { app::escolheImpressoraFichas(janela, app::ComVisualizar::Nao); });
}

// With the preview option the slips are shown and 0 is returned, since none was sent.
int SaidaFichas::imprime(const std::vector<FichaParaImprimir> &fichas, bool contaAoFinal, QWidget *pai) const
{
    if (m_escolha && m_escolha->visualizar) {
        visualizaFichas(fichas, pai);
        return 0;
    }
    const int total = static_cast<int>(fichas.size());
    int enviadas = 0;
    // Set when any slip was Held in a paused queue; the final message then warns instead of
    // counting.
    bool retidas = false;
    for (const FichaParaImprimir &ficha : fichas) {
        DotMatrixDocument documento;
        ficha.monta(documento);
        // The EsperaImpressao object lives only while envia runs for this one slip.
        const reports::PrintJob job = [&] {
            app::EsperaImpressao espera;
            return envia(documento);
        }();
        // Held counts as sent: the job is in the queue, only not printed yet.
        if (job.outcome == reports::PrintJob::Sent || job.outcome == reports::PrintJob::Held) {
            retidas = retidas || job.outcome == reports::PrintJob::Held;
            ++enviadas;
            continue;
        }
        // At this point `enviadas` is the number of slips before this one that went, so the
        // message says how many came before the failure.
        QString texto = textoFichaNaoImpressa(ficha.fornecedor, impressora(), enviadas, total);
        if (job.outcome == reports::PrintJob::NoQueue)
            texto += u"\n\n"_s + textoImpressoraRemovida(impressora());
        else if (job.outcome == reports::PrintJob::NoAnswer)
            texto += u"\n\n"_s + textoImpressoraNaoRespondeu(impressora());
        // A redirected destination offers no other printer: the error is shown and printing stops.
        if (!m_escolha) {
            app::msg::erro(texto, job.reason, pai);
            return enviadas;
        }
        if (app::msg::mostra(QMessageBox::Critical, texto + u"\n\n"_s + textoEscolherOutraImpressora(),
                             QMessageBox::Yes | QMessageBox::No, pai, QMessageBox::No, job.reason)
            == QMessageBox::Yes) {
            // another printer is kept for the next time; or the slips not
            // printed are shown, to be printed or saved from there
            const auto outra = app::escolheImpressoraFichas(pai);
            // When the new choice is the preview, the slips from the failed one onward are shown;
            // fichas.begin() + enviadas is the failed slip, since every earlier one went.
            // Otherwise the new printer is only kept, and nothing more is printed now.
            if (outra && outra->visualizar)
                visualizaFichas({fichas.begin() + enviadas, fichas.end()}, pai);
        }
        // Any failure ends the loop here, and the slips after it are not sent.
        return enviadas;
    }
    // Without a printer choice (redirected), the count is shown only when contaAoFinal asks for
    // it.
    if (retidas)
        app::msg::aviso(textoFichasRetidas(enviadas, impressora()), pai);
    else if (m_escolha || contaAoFinal)
        app::msg::informacao(textoFichasEnviadas(enviadas, impressora()), pai);
    return enviadas;
}

// Swaps the new destination into the shared slot and keeps the one it replaced, so nested
// redirections are undone in reverse order as each object is destroyed.
RedirecionaFichas::RedirecionaFichas(DestinoFichas novo) : m_anterior(std::exchange(destino(), std::move(novo))) {}

RedirecionaFichas::~RedirecionaFichas()
{
    // Puts back the destination that was set before, or none.
    destino() = std::move(m_anterior);
}

} // namespace suppliers
