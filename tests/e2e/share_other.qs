# Sharing on any other platform captures nothing and hands on an empty picture path.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
wait 1
resume
tap AdCloseBtn
wait 0.5
tap ShareBtn
wait 0.6
expect-shared-count 1
expect-shared message クイベット【8まいモード】を10.63秒でクリアしたよ！ #フェノウ #Fennow #Quibbet
expect-shared image none
expect-file data/cache/screenshotR.png false
expect-file data/files/screenshotR.png false
