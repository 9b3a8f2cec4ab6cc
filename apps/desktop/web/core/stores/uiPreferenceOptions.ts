// Examples show 6 April 2026.
export const dateFormats = [
  { value: 'DD/MM/YYYY', label: 'DD/MM/YYYY', example: '06/04/2026' },
  { value: 'MM/DD/YYYY', label: 'MM/DD/YYYY', example: '04/06/2026' },
  { value: 'YYYY/MM/DD', label: 'YYYY/MM/DD', example: '2026/04/06' },
  { value: 'DD-MM-YYYY', label: 'DD-MM-YYYY', example: '06-04-2026' },
  { value: 'MM-DD-YYYY', label: 'MM-DD-YYYY', example: '04-06-2026' },
  { value: 'YYYY-MM-DD', label: 'YYYY-MM-DD', example: '2026-04-06' },
  { value: 'DD MMM YYYY', label: 'DD MMM YYYY', example: '06 Apr 2026' },
  { value: 'MMM DD, YYYY', label: 'MMM DD, YYYY', example: 'Apr 06, 2026' },
  { value: 'DD MMMM YYYY', label: 'DD MMMM YYYY', example: '06 April 2026' },
  { value: 'MMMM DD, YYYY', label: 'MMMM DD, YYYY', example: 'April 06, 2026' },
] as const

export type DateFormat = (typeof dateFormats)[number]['value']

// The scale of reading text.
export const textSizes = [
  { value: 'small', scale: 0.875 },
  { value: 'medium', scale: 1 },
  { value: 'large', scale: 1.25 },
  { value: 'x-large', scale: 1.5 },
] as const

export type TextSize = (typeof textSizes)[number]['value']

export const bulletStyles = [
  { value: 'disc', glyph: '●', listStyle: 'disc', content: 'none' },
  { value: 'circle', glyph: '○', listStyle: 'circle', content: 'none' },
  { value: 'square', glyph: '▪', listStyle: 'square', content: 'none' },
  // An en dash and two spaces, as a CSS string.
  { value: 'dash', glyph: '–', listStyle: 'none', content: '"–  "' },
] as const

export type BulletStyle = (typeof bulletStyles)[number]['value']
