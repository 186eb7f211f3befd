# Coming back to the app during a match: the app-open ad covers the board and the match clock stands still
# behind it; once the ad is closed the match goes on from where it stood.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
wait 3.5
expect-number GameScene0(Clone)/Menus/Solo/Time* 0003
pause
wait 1
resume
wait-until-active AdAppOpen 2
wait 10
screenshot app_open_over_match.png
tap AdCloseBtn
wait 0.2
expect-active AdAppOpen false
expect-number GameScene0(Clone)/Menus/Solo/Time* 0003
wait 1
expect-number GameScene0(Clone)/Menus/Solo/Time* 0004
