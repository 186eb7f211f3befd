# scenario: status500
# A failing server gives the no-network alert; Retry asks again (and fails again here).
wait-until-active AlertNetwork 10
wait 1
tap RetryButton
wait 3
expect-active AlertNetwork true
expect-active StartButton false
