# Draws the distributions of the shots each player needs to sink the whole
# fleet on the default board, from the strength program's --distribution file:
#   gnuplot -c scripts/strength-plot.gnuplot DATA SVG SUBTITLE
# Above, the share of games that took exactly n shots; below, the share that
# took at most n shots. One curve per player: the four textbook strategies,
# then the computer at Easy and at Hard.
data = ARG1
players = 6

set terminal svg size 900,820 dynamic font "sans,13" background rgb "white"
set output ARG2
set datafile separator "\t"
set key autotitle columnhead

array colour[6] = ["#9e9e9e", "#64b5f6", "#1565c0", "#2e7d32", "#ef6c00", "#c62828"]
array width[6] = [2, 2, 2, 2, 3.5, 3.5]
array dash[6] = [2, 2, 2, 2, 1, 1]

set multiplot layout 2,1 title "Shots to sink the whole fleet, default board (14 x 14, 12 ships)\n{/*0.8 ".ARG3."}"
set xrange [40:196]
set xtics 10
set grid
set xlabel "shots"

set ylabel "games that took exactly this many shots (%)"
unset key
plot for [i=1:players] data using 1:(column(i + 1)) with lines lc rgb colour[i] lw width[i] dt dash[i]

set ylabel "games that took at most this many shots (%)"
set yrange [0:100]
set key bottom right
plot for [i=1:players] data using 1:(column(i + 1 + players)) with lines lc rgb colour[i] lw width[i] dt dash[i] title columnhead(i + 1 + players)
unset multiplot
