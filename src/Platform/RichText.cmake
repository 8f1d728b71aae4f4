target_sources(quorvane_platform PRIVATE
  Platform/RtfReader.h Platform/RtfReader.cpp
  Platform/RtfWriter.h Platform/RtfWriter.cpp
  Platform/RtfCharStyle.h Platform/RtfCharStyle.cpp
  Platform/RtfParser.h Platform/RtfParser.cpp
  Platform/RtfTokenizer.h Platform/RtfTokenizer.cpp
  Platform/RtfTextDecoder.h Platform/RtfTextDecoder.cpp
  Platform/RtfTables.h Platform/RtfTables.cpp
  Platform/RtfWord.h Platform/RtfWord.cpp
)
