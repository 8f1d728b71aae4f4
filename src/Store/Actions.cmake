target_sources(quorvane_store PRIVATE
  Store/History/ActionAlert.h Store/History/ActionAlert.cpp
  Store/History/DeletedHistoryFiles.h Store/History/DeletedHistoryFiles.cpp
  Store/History/HistoryActions.h Store/History/HistoryActions.cpp
  Store/History/HistoryListQueries.h Store/History/HistoryListQueries.cpp
)
