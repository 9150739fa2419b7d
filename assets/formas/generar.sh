#!/usr/bin/env bash
# Writes a blank PDF form template (AcroForm) from a field list.
#
#   generar.sh LISTA.campos PLANTILLA.pdf
#
# The list is UTF-8 text, one item per line; blank lines and lines starting
# with "#" are ignored. Positions and sizes are in points, measured from the
# top-left corner of the page (the way the photo parameters are given):
#
#   papel carta|oficio|a4                   paper size (carta when missing)
#   texto PAG X Y TAMAÑO TEXTO...           a caption with its baseline at Y
#   leyenda PAG X Y TAMAÑO TEXTO...         the same in regular type (running text)
#   campo PAG NOMBRE X Y ANCHO ALTO ETIQUETA...
#                                           a one-line text field NOMBRE in
#                                           the box X,Y,ANCHO,ALTO, outlined,
#                                           with ETIQUETA in small type above
#   multilinea PAG NOMBRE X Y ANCHO ALTO ETIQUETA...
#                                           the same, a text of several lines
#   recuadro PAG X Y ANCHO ALTO ETIQUETA... an outlined box (the photo's place)
#
# Field names are ASCII letters, digits, "_" and "."; captions may carry
# accents (they are written in WinAnsi, the encoding of the standard fonts).
# The fields use Helvetica, which the template declares as its default
# resource, so pdftk draws filled values with the same font. The output is
# the same bytes for the same list: no dates or ids are written into it.
set -euo pipefail
export LC_ALL=C

[ $# -eq 2 ] || { echo "uso: $0 LISTA.campos PLANTILLA.pdf" >&2; exit 2; }
lista="$1"
salida="$2"

falla() { echo "$lista:$linea: $*" >&2; exit 1; }

# A caption as a PDF literal string in WinAnsi: "\", "(" and ")" escaped.
cadena() {
  local t
  t="$(printf '%s' "$1" | iconv -f UTF-8 -t WINDOWS-1252)" || falla "texto que no cabe en WinAnsi: $1"
  t="${t//\\/\\\\}"
  t="${t//(/\\(}"
  t="${t//)/\\)}"
  printf '(%s)' "$t"
}

entero() { [[ "$1" =~ ^[0-9]+$ ]] || falla "se esperaba un número y vino «$1»"; }

ancho_papel=612 alto_papel=792
paginas=0
declare -A contenido   # page -> content stream
declare -A anotaciones # page -> "n n ..." widget object numbers, filled below
campos=()              # "pag|tipo|nombre|x|y|ancho|alto"
declare -A vistos

linea=0
while IFS= read -r renglon || [ -n "$renglon" ]; do
  linea=$((linea + 1))
  renglon="${renglon%$'\r'}"
  [[ "$renglon" =~ ^[[:space:]]*(#|$) ]] && continue
  read -r -a p <<<"$renglon"
  case "${p[0]}" in
    papel)
      case "${p[1]:-}" in
        carta) ancho_papel=612 alto_papel=792 ;;
        oficio) ancho_papel=612 alto_papel=1008 ;;
        a4) ancho_papel=595 alto_papel=842 ;;
        *) falla "papel desconocido: ${p[1]:-}" ;;
      esac ;;
    texto | leyenda)
      [ ${#p[@]} -ge 6 ] || falla "${p[0]} PAG X Y TAMAÑO TEXTO"
      for n in "${p[@]:1:4}"; do entero "$n"; done
      pag=${p[1]}
      [ "$pag" -ge 1 ] || falla "página 0"
      [ "$pag" -gt "$paginas" ] && paginas=$pag
      t="$(cadena "${p[*]:5}")"
      fuente=F2
      [ "${p[0]}" = leyenda ] && fuente=F1
      contenido[$pag]+="BT /$fuente ${p[4]} Tf ${p[2]} $((alto_papel - p[3])) Td $t Tj ET"$'\n'
      ;;
    campo | multilinea | recuadro)
      if [ "${p[0]}" = recuadro ]; then
        [ ${#p[@]} -ge 6 ] || falla "recuadro PAG X Y ANCHO ALTO ETIQUETA"
        p=("${p[0]}" "${p[1]}" "" "${p[@]:2}")
      else
        [ ${#p[@]} -ge 7 ] || falla "${p[0]} PAG NOMBRE X Y ANCHO ALTO ETIQUETA"
        [[ "${p[2]}" =~ ^[A-Za-z0-9_.]+$ ]] || falla "nombre de campo no válido: ${p[2]}"
        [ -z "${vistos[${p[2]}]:-}" ] || falla "campo repetido: ${p[2]}"
        vistos[${p[2]}]=1
      fi
      for n in "${p[1]}" "${p[@]:3:4}"; do entero "$n"; done
      pag=${p[1]} x=${p[3]} y=${p[4]} w=${p[5]} h=${p[6]}
      [ "$pag" -ge 1 ] || falla "página 0"
      [ "$pag" -gt "$paginas" ] && paginas=$pag
      abajo=$((alto_papel - y - h))
      contenido[$pag]+="0.5 w $x $abajo $w $h re S"$'\n'
      if [ ${#p[@]} -gt 7 ]; then
        t="$(cadena "${p[*]:7}")"
        contenido[$pag]+="BT /F1 7 Tf $x $((alto_papel - y + 2)) Td $t Tj ET"$'\n'
      fi
      [ "${p[0]}" = recuadro ] || campos+=("$pag|${p[0]}|${p[2]}|$x|$abajo|$w|$h")
      ;;
    *) falla "no se entiende: ${p[0]}" ;;
  esac
done <"$lista"
[ "$paginas" -ge 1 ] || falla "la lista no tiene nada que dibujar"

# Object numbers: 1 catalogue, 2 page tree, 3 form, 4 and 5 the fonts, then
# each page and its content, then one widget per field.
pagina_obj() { echo $((6 + 2 * ($1 - 1))); }
primer_campo=$((6 + 2 * paginas))

pdf=""
offsets=()
objeto() { offsets[$1]=${#pdf}; pdf+="$1 0 obj"$'\n'"$2"$'\n'"endobj"$'\n'; }

pdf+="%PDF-1.4"$'\n'
kids="" fields=""
for ((i = 1; i <= paginas; i++)); do kids+="$(pagina_obj $i) 0 R "; done
for ((i = 0; i < ${#campos[@]}; i++)); do
  n=$((primer_campo + i))
  fields+="$n 0 R "
  pag="${campos[$i]%%|*}"
  anotaciones[$pag]+="$n 0 R "
done
objeto 1 "<< /Type /Catalog /Pages 2 0 R /AcroForm 3 0 R >>"
objeto 2 "<< /Type /Pages /Kids [ ${kids}] /Count $paginas >>"
objeto 3 "<< /Fields [ ${fields}] /NeedAppearances true /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >>"
objeto 4 "<< /Type /Font /Subtype /Type1 /Name /Helv /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
objeto 5 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
for ((i = 1; i <= paginas; i++)); do
  n=$(pagina_obj $i)
  s="${contenido[$i]:-}"
  annots=""
  [ -n "${anotaciones[$i]:-}" ] && annots=" /Annots [ ${anotaciones[$i]}]"
  objeto "$n" "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 $ancho_papel $alto_papel] /Resources << /Font << /F1 4 0 R /F2 5 0 R /Helv 4 0 R >> >> /Contents $((n + 1)) 0 R${annots} >>"
  objeto $((n + 1)) "<< /Length ${#s} >>"$'\n'"stream"$'\n'"${s}endstream"
done
for ((i = 0; i < ${#campos[@]}; i++)); do
  IFS='|' read -r pag tipo nombre x abajo w h <<<"${campos[$i]}"
  tam=$((h * 6 / 10))
  [ "$tam" -gt 10 ] && tam=10
  [ "$tam" -lt 6 ] && tam=6
  ff=""
  [ "$tipo" = multilinea ] && { ff=" /Ff 4096"; tam=9; }
  objeto $((primer_campo + i)) "<< /Type /Annot /Subtype /Widget /FT /Tx /T ($nombre)${ff} /F 4 /P $(pagina_obj "$pag") 0 R /Rect [$((x + 1)) $((abajo + 1)) $((x + w - 1)) $((abajo + h - 1))] /DA (/Helv $tam Tf 0 g) /MK << >> >>"
done

total=$((primer_campo + ${#campos[@]}))
xref=${#pdf}
pdf+="xref"$'\n'"0 $total"$'\n'"0000000000 65535 f "$'\n'
for ((i = 1; i < total; i++)); do pdf+="$(printf '%010d 00000 n ' "${offsets[$i]}")"$'\n'; done
pdf+="trailer"$'\n'"<< /Size $total /Root 1 0 R >>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'

tmp="$salida.tmp$$"
printf '%s' "$pdf" >"$tmp"
mv "$tmp" "$salida"
