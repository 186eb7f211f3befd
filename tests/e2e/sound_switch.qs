# The sound switch turns the music off and on again; the setting and the off mark follow.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active SoundBtn 5
wait 2.5
expect-setting setBgmFlag = 0
expect-shown OffMark false
expect-music playing
tap SoundBtn
expect-setting setBgmFlag = 1
expect-shown OffMark true
expect-music silent
screenshot sound_off.png
tap SoundBtn
expect-setting setBgmFlag = 0
expect-shown OffMark false
expect-music playing
