# Leaving the app and coming back shows the held app-open ad; it closes with its button and a new one is
# loaded. An ad held 4 hours or more is not shown.
wait-until-active StartButton 10
wait 1
expect-log App open ad loaded
pause
# Leaving arms the app-open ad; it shows only on the return.
expect-log App open ad PauseNotice : True
expect-log App open ad willShow
wait 1
expect-active AdAppOpen false
resume
wait-until-active AdAppOpen 2
expect-log Showing app open ad.
screenshot app_open.png
tap AdCloseBtn
wait 1
expect-active AdAppOpen false
expect-active StartButton true
expect-log ResponseId: stand-in-2
# The return from the ad itself found the next one still loading.
expect-log-count App open ad is not ready yet. 1
ad-clock 4
# The shown app-open ad paused the app too, so this is the third time it is armed.
pause
expect-log-count App open ad willShow 3
wait 1
resume
wait 1
expect-active AdAppOpen false
# Both the resume and the foreground notice ask, and are refused.
expect-log-count App open ad is not ready yet. 3
expect-log-count Showing app open ad. 1
