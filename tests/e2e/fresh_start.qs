# A first run: the best times are unset (9999) and the start menu shows 9999 for both solo modes; the
# device identifier is made and the music switch is on.
wait-until-active StartButton 10
expect-setting recBestScr0 = 9999
expect-setting recBestScr1 = 9999.0
expect-setting setBgmFlag = 0
expect-setting setUUIDmock != ""
wait 0.5
tap StartButton
# The title's buttons go at once; the start screen lies below the fading title.
expect-active StartButton false
expect-active PrivacyButton false
expect-active StartScene(Clone) true
wait-until-active ModeBtn0 5
wait 2.5
expect-active LoadScene false
expect-number StartScene(Clone)/BestDigs0 9999
expect-number StartScene(Clone)/BestDigs1 9999
expect-music playing
screenshot start_menu.png
