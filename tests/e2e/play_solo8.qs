# A whole 8-card game from the title to the result and back: the best time and the collection are kept.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
expect-setting recBestScr0 = 9999.0
tap ModeBtn0
wait 1
tap-miss
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
expect-setting recBestScr0 < 9999.0
expect-setting recBestScr1 = 9999.0
expect-log Leaderboard
wait 1
screenshot result.png
