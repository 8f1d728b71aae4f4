target_sources(quorvane_platform PRIVATE
  Platform/TextRecognizer.h
  Platform/TesseractTextRecognizer.h Platform/TesseractTextRecognizer.cpp
  Platform/FakeTextRecognizer.h Platform/FakeTextRecognizer.cpp
)
# Only to switch off Tesseract's own OpenMP threads (see TesseractTextRecognizer.cpp).
find_package(OpenMP REQUIRED COMPONENTS CXX)
target_link_libraries(quorvane_platform PRIVATE OpenMP::OpenMP_CXX)
