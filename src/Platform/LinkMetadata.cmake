target_sources(quorvane_platform PRIVATE
  Platform/LinkMetadataResult.h
  Platform/LinkMetadataProvider.h
  Platform/NetworkLinkMetadataProvider.h Platform/NetworkLinkMetadataProvider.cpp
  Platform/FakeLinkMetadataProvider.h Platform/FakeLinkMetadataProvider.cpp
  Platform/BoundedHttpGet.h Platform/BoundedHttpGet.cpp
  Platform/HtmlLinkPage.h Platform/HtmlLinkPage.cpp
)
