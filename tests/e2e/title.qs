# The title comes up and offers the start button; a screenshot of it is written.
wait-until-active StartButton 10
expect-active LoadingTextObj false
screenshot title.png
