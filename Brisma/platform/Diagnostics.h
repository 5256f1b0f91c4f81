#pragma once

#include <QLoggingCategory>

// The development log: diagnostic lines of the system ("JSON result", "parameterType ", ...).
// Off unless enabled with QT_LOGGING_RULES="brisma.diagnostics.debug=true"; never shown to the
// user, and nothing secret (keys, client flags, passwords) is ever written to it.
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics)
