#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick. The PNG files are kept in
# the repository; run this again only to change a picture.
set -euo pipefail
cd "$(dirname "$0")"
F=DejaVu-Sans
FB=DejaVu-Sans-Bold

# Background of the main window.
convert -size 1024x700 gradient:'#dce8f4'-'#ffffff' \
  -fill none -stroke '#c9d9ea' -strokewidth 3 \
  -draw "circle 512,330 512,90" -draw "circle 512,330 512,120" \
  -stroke none -fill '#1f4e79' -font "$FB" -pointsize 150 -gravity center -annotate +0-40 'VESKO' \
  -fill '#3a6d9c' -font "$F" -pointsize 30 -annotate +0+70 'Sistema de Gestión Financiera' \
  -fill '#6b8bb0' -pointsize 20 -annotate +0+115 'Cajas de ahorro y préstamo' \
  -depth 8 PNG24:fondo.png

# Splash window (800 x 394).
convert -size 800x394 gradient:'#0d2f57'-'#2a78b8' \
  -fill '#ffffff' -font "$FB" -pointsize 120 -gravity center -annotate +0-60 'VESKO' \
  -stroke '#ffffff' -strokewidth 2 -draw "line 180,235 620,235" -stroke none \
  -font "$F" -pointsize 28 -annotate +0+75 'Sistema de Gestión Financiera' \
  -fill '#cfe3f5' -pointsize 18 -annotate +0+120 'Cajas de ahorro y préstamo' \
  -depth 8 PNG24:splash.png

# Logo of the reports and the window icon (128 x 128).
convert -size 128x128 xc:none -fill '#1f4e79' -draw "roundrectangle 4,4 123,123 22,22" \
  -fill '#ffffff' -font "$FB" -pointsize 92 -gravity center -annotate +0+4 'V' \
  -fill '#9cc3e6' -draw "rectangle 24,104 104,110" \
  -depth 8 PNG32:vesko.png

# Picture of the about box (294 x 151).
convert -size 294x151 gradient:'#1f4e79'-'#4a90c8' \
  -fill '#ffffff' -font "$FB" -pointsize 54 -gravity center -annotate +0-18 'VESKO' \
  -fill '#dbe9f6' -font "$F" -pointsize 14 -annotate +0+34 'Sistema de Gestión Financiera' \
  -depth 8 PNG24:acerca.png

# Tool images (27 x 27).
convert -size 27x27 xc:none -fill '#2e7d32' -stroke '#1b5e20' -strokewidth 1 \
  -draw "polygon 4,10 14,10 14,4 24,13 14,22 14,16 4,16" -depth 8 PNG32:tool_sesion.png
convert -size 27x27 xc:none -fill '#607d8b' -stroke '#37474f' -strokewidth 1 \
  -draw "circle 13,13 13,3" -fill '#eceff1' -draw "circle 13,13 13,8" \
  -stroke '#37474f' -strokewidth 3 -draw "line 13,0 13,4" -draw "line 13,22 13,26" \
  -draw "line 0,13 4,13" -draw "line 22,13 26,13" -depth 8 PNG32:tool_preferencias.png
convert -size 27x27 xc:none -fill '#1565c0' -stroke '#0d47a1' -strokewidth 1 \
  -draw "roundrectangle 3,3 23,23 2,2" -fill '#e3f2fd' -stroke none -draw "rectangle 7,4 19,11" \
  -fill '#0d47a1' -draw "rectangle 15,5 17,10" -fill '#ffffff' -draw "rectangle 7,15 19,22" \
  -depth 8 PNG32:tool_guardar.png
