# Coming back to the app shows the held app-open ad; it closes with its button. An ad held 4 hours or more
# is not shown.
wait-until-active StartButton 10
wait 1
expect-log App open ad loaded
pause
wait 1
resume
wait-until-active AdAppOpen 2
screenshot app_open.png
resume
tap AdCloseBtn
wait 1
expect-active AdAppOpen false
expect-active StartButton true
expect-log ResponseId: stand-in-2
ad-clock 4
pause
wait 1
resume
wait 1
expect-active AdAppOpen false
