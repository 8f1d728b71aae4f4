target_sources(quorvane_store PRIVATE
  Store/RowDecodingError.h Store/RowDecodingError.cpp
  Store/RowCoding.h Store/RowCoding.cpp
  Store/RecordQueries.h
  Store/Persistence.h Store/Persistence.cpp
  Store/InMemoryDatabase.h Store/InMemoryDatabase.cpp
  Store/History/ContentType.h
  Store/History/HistoryMetadata.h Store/History/HistoryMetadata.cpp
  Store/History/History.h Store/History/History.cpp
  Store/PasteboardItem/PasteboardItem.h Store/PasteboardItem/PasteboardItem.cpp
)
target_sources(quorvane_store PRIVATE
  Store/App/App.h Store/App/App.cpp
  Store/Snippet/SnippetContentType.h
  Store/Snippet/Snippet.h Store/Snippet/Snippet.cpp
  Store/Folder/Folder.h Store/Folder/Folder.cpp
)
target_sources(quorvane_store PRIVATE
  Store/PasteboardItem/FileBookmark.h Store/PasteboardItem/FileBookmark.cpp
  Store/PasteboardItem/PasteboardItemConversion.h Store/PasteboardItem/PasteboardItemConversion.cpp
)
target_sources(quorvane_store PRIVATE
  Store/Favicons/FaviconFiles.h Store/Favicons/FaviconFiles.cpp
)
