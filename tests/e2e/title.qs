# The title comes up and offers the start button; a screenshot of it is written. Escape is the back key
# only on Android: here it leaves the title as it is.
wait-until-active StartButton 10
expect-active LoadingTextObj false
expect-active PrivacyButton true
expect-active ContactButton true
screenshot title.png
back
wait 0.5
expect-active StartButton true
