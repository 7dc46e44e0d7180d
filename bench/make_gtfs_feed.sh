#!/usr/bin/env bash
# Writes a GTFS-JP feed of the size of a city's bus operator for the import
# benchmark: 5,000 stops, 100 routes of 50 stops and 20 trips each (2,000
# trips, 100,000 stop times), a zone per stop with every fare of each route
# (122,500 fare rules) and a reading for every stop.
#   bench/make_gtfs_feed.sh FOLDER     (writes FOLDER/*.txt and FOLDER.zip)
set -euo pipefail
out="$1"
rm -rf "$out" "$out.zip"
mkdir -p "$out"
LC_ALL=C awk -v out="$out" '
function w(file, line) { print line > (out "/" file) }
BEGIN {
    routes = 100; perRoute = 50; trips = 20
    w("agency.txt", "agency_id,agency_name,agency_url,agency_timezone,agency_lang")
    w("agency.txt", "1,ベンチ交通,https://bench.example/,Asia/Tokyo,ja")
    w("calendar.txt", "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date")
    w("calendar.txt", "daily,1,1,1,1,1,1,1,20260101,20261231")
    w("stops.txt", "stop_id,stop_name,stop_lat,stop_lon,zone_id")
    w("translations.txt", "table_name,field_name,language,translation,record_id,record_sub_id,field_value")
    for (s = 1; s <= routes * perRoute; s++) {
        w("stops.txt", sprintf("S%d,停留所%d番,%.6f,%.6f,Z%d", s, s, 35 + s / 10000, 139 + s / 10000, s))
        w("translations.txt", sprintf("stops,stop_name,ja-Hrkt,ていりゅうじょ%dばん,S%d,,", s, s))
    }
    w("routes.txt", "route_id,agency_id,route_short_name,route_long_name,route_type")
    w("trips.txt", "route_id,service_id,trip_id,direction_id")
    w("stop_times.txt", "trip_id,arrival_time,departure_time,stop_id,stop_sequence,shape_dist_traveled")
    w("fare_attributes.txt", "fare_id,price,currency_type,payment_method,transfers")
    for (p = 170; p <= 170 + 10 * perRoute; p += 10)
        w("fare_attributes.txt", sprintf("F%d,%d,JPY,0,0", p, p))
    w("fare_rules.txt", "fare_id,route_id,origin_id,destination_id")
    for (r = 1; r <= routes; r++) {
        w("routes.txt", sprintf("R%d,1,%d,系統%d,3", r, r, r))
        # Each route starts at the last stop of the one before: a transfer stop.
        first = (r - 1) * perRoute + (r > 1 ? 0 : 1)
        for (t = 1; t <= trips; t++) {
            trip = sprintf("R%d-%02d", r, t)
            w("trips.txt", sprintf("R%d,daily,%s,0", r, trip))
            for (i = 0; i < perRoute; i++) {
                m = 360 + 30 * t + 2 * i
                time = sprintf("%02d:%02d:00", int(m / 60), m % 60)
                w("stop_times.txt", sprintf("%s,%s,%s,S%d,%d,%d", trip, time, time, first + i, i + 1, 350 * i))
            }
        }
        for (i = 1; i < perRoute; i++)
            for (k = 0; k < i; k++)
                w("fare_rules.txt", sprintf("F%d,R%d,Z%d,Z%d", 170 + 10 * (i - k - 1), r, first + k, first + i))
    }
}'
(cd "$out" && cmake -E tar cf "../$(basename "$out").zip" --format=zip -- *.txt)
