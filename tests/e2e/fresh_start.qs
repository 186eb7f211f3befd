# A first run: the best times are unset (9999) and the start menu shows 9999 for both solo modes.
wait-until-active StartButton 10
expect-setting recBestScr0 = 9999.0
expect-setting recBestScr1 = 9999.0
expect-setting setBgmFlag = 0
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
expect-number StartScene(Clone)/BestDigs0 9999
expect-number StartScene(Clone)/BestDigs1 9999
screenshot start_menu.png
