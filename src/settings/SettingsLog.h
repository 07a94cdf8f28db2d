#pragma once

#include <QLoggingCategory>

// Warnings of the settings store and the password storage.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
