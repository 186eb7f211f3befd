# The banner shows over a match; the result brings the interstitial, which closes with its button and is
# loaded again for the next result. Closing it brings no app-open ad.
wait-until-active StartButton 10
wait-until-active AdBanner 5
wait 0.5
tap StartButton
wait-until-active ModeBtn0 5
wait 2.5
tap ModeBtn0
wait-until-active GameScene0(Clone) 1
wait 1
expect-active AdBanner true
screenshot banner_match.png
expect-log-count InterstitialAdReadyEvent 1
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait 2.5
tap-pair
wait-until-active ResultScene(Clone) 6
wait-until-active AdInterstitial 3
screenshot interstitial.png
tap AdCloseBtn
wait 1
expect-active AdInterstitial false
expect-active AdAppOpen false
expect-log InterstitialAdClosedEvent
expect-log-count InterstitialAdReadyEvent 2
expect-active ResultScene(Clone) true
expect-active AdBanner true
