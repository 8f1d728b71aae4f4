#pragma once

#include "Settings/IgnoreApp.h"
#include "Settings/RecognitionLang.h"
#include "SharedValues/SharedKey.h"

// The two settings kept as JSON lists in the data folder. A list with a bad element keeps its good
// elements; a file that did not read whole is never rewritten (SharedValueStore::readProblem).
inline const SharedKey<QList<IgnoreApp>> ignoreAppsFileKey
    = SharedKey<QList<IgnoreApp>>::jsonFile(QString(IgnoreApp::fileName));
inline const SharedKey<QList<RecognitionLang>> recognitionLangsFileKey
    = SharedKey<QList<RecognitionLang>>::jsonFile(QString(RecognitionLang::fileName));
