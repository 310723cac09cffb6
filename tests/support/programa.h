#pragma once

#include <QString>

class QProcess;

namespace testsupport {

// Starts the real program (CORVENA_BIN_DIR/corvena) copied into `pasta`
// beside a Corvena.INI of its own whose SERVIDOR is `servidor`, on the
// offscreen platform and without this machine's user configuration (which
// would win over the file beside it). Empty when it started; otherwise why
// not: kProgramaAusente when the program was not built (the test skips).
QString iniciaPrograma(QProcess &p, const QString &pasta, const QString &servidor);
inline constexpr const char *kProgramaAusente = "corvena not built";

} // namespace testsupport
