/*
 * Defines the log category; by default only warnings and worse pass.
 */
#include "platform/Diagnostics.h"

Q_LOGGING_CATEGORY(lcDiagnostics, "brisma.diagnostics", QtWarningMsg)
