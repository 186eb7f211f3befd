# The two-sided game: turns pass on a miss, all 18 pairs end it, and no best time is stored.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn2 5
wait 2.5
tap ModeBtn2
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-miss
wait 3
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
wait-until-active ResultScene(Clone) 6
expect-setting recBestScr0 = 9999.0
expect-setting recBestScr1 = 9999.0
screenshot versus.png
