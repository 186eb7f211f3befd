# scenario: status500
# A failing server gives the no-network alert; Retry runs the queries again (which fail again here) and
# the alert stays.
wait-until-active AlertNetwork 10
wait 1
expect-log-count HTTP 500 3
tap RetryButton
wait 3
expect-log-count HTTP 500 6
expect-active AlertNetwork true
expect-active StartButton false
