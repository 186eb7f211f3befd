# options: --screen 1080x2340
# The 16-card game on a tall phone, played to its clear.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn1 5
wait 2.5
tap ModeBtn1
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-miss
wait 2.5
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
tap-pair
wait-until-active ResultScene(Clone) 6
expect-setting recBestScr1 < 9999.0
expect-setting recBestScr0 = 9999.0
screenshot result16.png
