#include "Core/Logging.h"

Q_LOGGING_CATEGORY(lcPersistence, "quorvane.persistence")
Q_LOGGING_CATEGORY(lcSharedValues, "quorvane.sharedvalues")
Q_LOGGING_CATEGORY(lcRichText, "quorvane.richtext")
Q_LOGGING_CATEGORY(lcDesktop, "quorvane.desktop")
Q_LOGGING_CATEGORY(lcDatabase, "quorvane.database")
Q_LOGGING_CATEGORY(lcRuntime, "quorvane.runtime")
Q_LOGGING_CATEGORY(lcApp, "quorvane.app")
Q_LOGGING_CATEGORY(lcPasteboard, "quorvane.pasteboard")
Q_LOGGING_CATEGORY(lcKeyboard, "quorvane.keyboard")
Q_LOGGING_CATEGORY(lcNetwork, "quorvane.network")
Q_LOGGING_CATEGORY(lcRecognition, "quorvane.recognition")
Q_LOGGING_CATEGORY(lcInterface, "quorvane.interface")
