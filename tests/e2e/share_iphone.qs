# options: --platform iphone --lang ja
# after-exit: absent data/iphone/Library/Caches/screenshotR.png
# Sharing on iPhone captures into the app's cache folder; quitting removes that copy.
wait-until-active StartButton 10
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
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
expect-active AdInterstitial true
tap AdCloseBtn
expect-active AdInterstitial false
tap ShareBtn
# The sharing picture shows at once; the share sheet opens half a second later.
expect-shown ResultScene(Clone)/InstGameObj true
expect-shared-count 0
wait 0.6
expect-shared-count 1
expect-shared message クイベット【8まいモード】を10.63秒でクリアしたよ！ #フェノウ #Fennow #Quibbet
expect-shared link https://quibbet.example.invalid/
expect-shared image data/iphone/Library/Caches/screenshotR.png
expect-file data/iphone/Library/Caches/screenshotR.png true
quit
expect-file data/iphone/Library/Caches/screenshotR.png false
