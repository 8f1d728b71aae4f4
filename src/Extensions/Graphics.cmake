target_sources(quorvane_store PRIVATE
  Extensions/ColorExtensions.h Extensions/ColorExtensions.cpp
  Extensions/ImageExtensions.h Extensions/ImageExtensions.cpp
  Extensions/SymbolConfiguration.h
  Extensions/SymbolImage.h Extensions/SymbolImage.cpp
  Extensions/TextDocumentExtensions.h Extensions/TextDocumentExtensions.cpp
  Extensions/ViewExtensions.h Extensions/ViewExtensions.cpp
  Preview/FileItem.h
)
