include(AppDelegate/App.cmake OPTIONAL)
