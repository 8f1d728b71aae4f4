target_sources(quorvane_store PRIVATE
  Store/History/ActionAlert.h Store/History/ActionAlert.cpp
  Store/History/DeletedHistoryFiles.h Store/History/DeletedHistoryFiles.cpp
  Store/History/HistoryActions.h Store/History/HistoryActions.cpp
  Store/History/HistoryListQueries.h Store/History/HistoryListQueries.cpp
  Store/History/HistoryPresentation.h Store/History/HistoryPresentation.cpp
  Store/History/OpenWithHistories.h Store/History/OpenWithHistories.cpp
)
target_sources(quorvane_store PRIVATE
  Store/App/IconCache.h Store/App/IconCache.cpp
  Store/App/AppIconCache.h Store/App/AppIconCache.cpp
  Store/App/AppRecords.h Store/App/AppRecords.cpp
)
