#include "Platform/Logging.h"

Q_LOGGING_CATEGORY(lcPersistence, "Persistence.SQLite")
Q_LOGGING_CATEGORY(lcDatabase, "quorvane.database")
Q_LOGGING_CATEGORY(lcRuntime, "quorvane.runtime")
Q_LOGGING_CATEGORY(lcApp, "quorvane.app")
Q_LOGGING_CATEGORY(lcPasteboard, "quorvane.pasteboard")
Q_LOGGING_CATEGORY(lcKeyboard, "quorvane.keyboard")
Q_LOGGING_CATEGORY(lcNetwork, "quorvane.network")
Q_LOGGING_CATEGORY(lcRecognition, "quorvane.recognition")
