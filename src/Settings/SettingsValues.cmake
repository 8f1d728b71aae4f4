# Value types of the settings: panes, sidebar lists, sort order, ignored applications and
# recognition languages, with their stored texts and JSON forms.
target_sources(quorvane_store PRIVATE
  Settings/AccessibilitySource.h
  Settings/HistoryList.h
  Settings/HistorySortOrder.h
  Settings/IgnoreApp.h Settings/IgnoreApp.cpp
  Settings/RawValue.h
  Settings/RecognitionLang.h Settings/RecognitionLang.cpp
  Settings/RecognitionLanguage.h Settings/RecognitionLanguage.cpp
  Settings/SettingPane.h
)
