// The tax numbers of the registries that keep one (the supplier's CPF,
// the customer's CPF or CNPJ): a number whose check digits are wrong, or
// that is incomplete, is refused when the row is recorded, the message
// naming the field and the number, the focus back in the field, nothing
// stored; the same row is then recorded without a number, and with a
// right one.

#include "app/camposdb.h"
#include "app/formcadastro.h"
#include "db/dataset.h"
#include "sales/frmcadcliente.h"
#include "suppliers/frmcadfornecedor.h"
#include "support/gui.h"

#include <QtTest>

#include <functional>

using testsupport::Ambiente;
using testsupport::digita;
using testsupport::Mensagens;
using testsupport::tecla;

namespace {

// A registry as the test drives it: its window, opened from the menu, and
// the box of its tax number.
struct Cadastro
{
    std::function<app::FormCadastro *(Ambiente &)> abre;
    std::function<app::EditMascara *(app::FormCadastro *)> campo;
};

template <class W>
Cadastro cadastro(const char *menu, app::EditMascara *W::*campo)
{
    return {[menu](Ambiente &amb) -> app::FormCadastro * {
                amb.menu(QString::fromLatin1(menu));
                return app::janela<W>();
            },
            [campo](app::FormCadastro *w) { return static_cast<W *>(w)->*campo; }};
}

} // namespace

Q_DECLARE_METATYPE(Cadastro)

class TestCadastrosCpfCnpj : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wrongNumberRefusedEmptyAllowed_data();
    void wrongNumberRefusedEmptyAllowed();
};

void TestCadastrosCpfCnpj::wrongNumberRefusedEmptyAllowed_data()
{
    QTest::addColumn<Cadastro>("registro");
    QTest::addColumn<QString>("coluna");     // where the number is stored (table.column)
    QTest::addColumn<QString>("rotulo");     // the field as the window names it
    QTest::addColumn<QString>("errado");     // typed
    QTest::addColumn<QString>("mostrado");   // as the message shows it
    QTest::addColumn<QString>("certo");

    const Cadastro fornecedor = cadastro("Cadastros_de_Fornecedores", &suppliers::FrmCadFornecedor::EDIT_CPF);
    const Cadastro cliente = cadastro("Cadastro_de_Clientes", &sales::FrmCadCliente::EDIT_CPFCGC);
    QTest::newRow("supplier: a check digit wrong")
        << fornecedor << "FORNECEDOR.CPF" << "CPF" << "52998224726" << "529.982.247-26" << "52998224725";
    QTest::newRow("supplier: one digit repeated")
        << fornecedor << "FORNECEDOR.CPF" << "CPF" << "11111111111" << "111.111.111-11" << "00000000191";
    QTest::newRow("supplier: incomplete")
        << fornecedor << "FORNECEDOR.CPF" << "CPF" << "5299822" << "529.982.2" << "52998224725";
    QTest::newRow("customer: a CNPJ's check digit wrong")
        << cliente << "CLIENTE.CPF_CGC" << "CPF/CGC" << "11222333000182" << "11.222.333/0001-82" << "11222333000181";
    QTest::newRow("customer: a CPF's check digit wrong")
        << cliente << "CLIENTE.CPF_CGC" << "CPF/CGC" << "52998224715" << "529.982.247-15" << "52998224725";
    QTest::newRow("customer: between a CPF and a CNPJ")
        << cliente << "CLIENTE.CPF_CGC" << "CPF/CGC" << "112223330001" << "11.222.333/0001" << "11222333000181";
}

void TestCadastrosCpfCnpj::wrongNumberRefusedEmptyAllowed()
{
    QFETCH(Cadastro, registro);
    QFETCH(QString, coluna);
    QFETCH(QString, rotulo);
    QFETCH(QString, errado);
    QFETCH(QString, mostrado);
    QFETCH(QString, certo);
    const QString tabela = coluna.section(u'.', 0, 0), campoDoBanco = coluna.section(u'.', 1);

    Ambiente amb(false);
    app::FormCadastro *w = registro.abre(amb);
    QVERIFY(w);
    app::EditMascara *numero = registro.campo(w);
    auto guardado = [&] {
        const db::Result r = amb.conexao().execute("SELECT " + campoDoBanco + " AS N FROM " + tabela);
        return r.isEmpty() ? QStringList() : QStringList{r.value("N").isNull() ? "NULL" : r.value("N").toString()};
    };

    tecla(w, Qt::Key_F4);
    digita(w->findChild<app::EditTexto *>("EDIT_NOME"), "JOSÉ DA SILVA");
    numero->setFocus();
    digita(numero, errado);
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList{"O " + rotulo + " " + mostrado + " não é válido: confira os números digitados."});
        QCOMPARE(m.vistas()[0].icone, QMessageBox::Warning);
    }
    QVERIFY(numero->hasFocus());
    QCOMPARE(w->tabela()->state(), db::Dataset::State::Insert);
    QCOMPARE(guardado(), QStringList());

    // no number at all is allowed
    numero->selectAll();
    QTest::keyClick(numero, Qt::Key_Delete);
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList());
    }
    QCOMPARE(w->tabela()->state(), db::Dataset::State::Browse);
    QCOMPARE(guardado(), QStringList{"NULL"});

    // and a right one is stored as its digits
    tecla(w, Qt::Key_F5);
    numero->setFocus();
    digita(numero, certo);
    {
        Mensagens m;
        tecla(w, Qt::Key_F7);
        QCOMPARE(m.textos(), QStringList());
    }
    QCOMPARE(guardado(), QStringList{certo});
}

QTEST_MAIN(TestCadastrosCpfCnpj)
#include "test_cadastros_cpf_cnpj.moc"
