/** Colour names the exports know, as six hexadecimal digits. */
const namedColours: Record<string, string> = {
  red: 'FF0000',
  blue: '0000FF',
  green: '008000',
  yellow: 'FFFF00',
  black: '000000',
  white: 'FFFFFF',
  gray: '808080',
  grey: '808080',
  orange: 'FFA500',
  purple: '800080',
  pink: 'FFC0CB',
  brown: 'A52A2A',
}

const fallback = '000000'
const twoDigits = (n: number) =>
  Math.round(Math.min(255, Math.max(0, n)))
    .toString(16)
    .padStart(2, '0')

/** "#abc", "#aabbcc" and their forms with alpha as six upper-case digits; null when not hex. */
function hexDigits(value: string): string | null {
  const digits = value.slice(1)
  if (!/^[0-9a-f]+$/i.test(digits)) return null
  if (digits.length === 3 || digits.length === 4)
    return digits
      .slice(0, 3)
      .split('')
      .map((d) => d + d)
      .join('')
      .toUpperCase()
  if (digits.length === 6 || digits.length === 8) return digits.slice(0, 6).toUpperCase()
  return null
}

/** OKLCH (the theme's notation) to sRGB digits. */
function oklchDigits(value: string): string | null {
  const match = /^oklch\(\s*([\d.]+)(%?)\s+([\d.]+)\s+([\d.]+)(?:deg)?\s*(?:\/[^)]*)?\)$/i.exec(value)
  if (!match) return null
  const lightness = Number(match[1]) / (match[2] === '%' ? 100 : 1)
  const chroma = Number(match[3])
  const hue = (Number(match[4]) * Math.PI) / 180
  const a = chroma * Math.cos(hue)
  const b = chroma * Math.sin(hue)
  const l = (lightness + 0.3963377774 * a + 0.2158037573 * b) ** 3
  const m = (lightness - 0.1055613458 * a - 0.0638541728 * b) ** 3
  const s = (lightness - 0.0894841775 * a - 1.291485548 * b) ** 3
  const linear = [
    4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
    -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
    -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
  ]
  const gamma = (c: number) => (c <= 0.0031308 ? 12.92 * c : 1.055 * c ** (1 / 2.4) - 0.055)
  return linear
    .map((c) => twoDigits(gamma(Math.min(1, Math.max(0, c))) * 255))
    .join('')
    .toUpperCase()
}

/** The value of a theme variable on the page, or null when the page has none. */
function themeValue(name: string): string | null {
  if (typeof document === 'undefined') return null
  const value = getComputedStyle(document.documentElement).getPropertyValue(name).trim()
  return value === '' ? null : value
}

/**
 * A CSS colour as the six upper-case hexadecimal digits a DOCX run takes: hex (normalised to
 * six digits), rgb()/rgba() with commas, OKLCH, the common names, and theme variables
 * resolved to their values on the page. Anything else is black.
 */
export function docxColourFromCss(cssValue: string): string {
  const value = cssValue.trim()
  const variable = /^var\(\s*(--[\w-]+)\s*(?:,\s*(.+))?\)$/.exec(value)
  if (variable) {
    const resolved = themeValue(variable[1] ?? '') ?? variable[2]
    return resolved === undefined || resolved.startsWith('var(') ? fallback : docxColourFromCss(resolved)
  }
  if (value.startsWith('#')) return hexDigits(value) ?? fallback
  const rgb = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,[^)]*)?\)$/i.exec(value)
  if (rgb)
    return [rgb[1], rgb[2], rgb[3]]
      .map((n) => twoDigits(Number(n)))
      .join('')
      .toUpperCase()
  const oklch = oklchDigits(value)
  if (oklch) return oklch
  return namedColours[value.toLowerCase()] ?? fallback
}

/** Whether a value names a colour at all (not "inherit", "transparent" or an unknown variable). */
export function isResolvableColour(cssValue: string): boolean {
  const value = cssValue.trim().toLowerCase()
  if (value === '' || ['inherit', 'initial', 'unset', 'transparent', 'currentcolor'].includes(value)) return false
  const variable = /^var\(\s*(--[\w-]+)\s*(?:,\s*(.+))?\)$/.exec(cssValue.trim())
  if (variable) return themeValue(variable[1] ?? '') !== null || variable[2] !== undefined
  return true
}
