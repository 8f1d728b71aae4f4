target_sources(quorvane_store PRIVATE
  ColorCode/ColorCode.h ColorCode/ColorCode.cpp
  ColorCode/ColorCodeType.h
  ColorCode/ColorComponents.h ColorCode/ColorComponents.cpp
  ColorCode/KeywordColor.h ColorCode/KeywordColor.cpp
)
