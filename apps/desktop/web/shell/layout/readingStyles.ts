import type { Logger } from '../../core/logger'
import { bulletStyles, textSizes } from '../../core/stores'

export interface ReadingStyleValues {
  scale: number
  listStyle: string
  markerContent: string
}

/** The stored text size and bullet style as CSS values; an unknown one falls back, with a warning. */
export function readingStyleValues(textSize: string, bulletStyle: string, log: Logger): ReadingStyleValues {
  const size = textSizes.find((option) => option.value === textSize)
  if (!size) log.warn(`Unknown persisted textSize "${textSize}"; using default`)
  const bullet = bulletStyles.find((option) => option.value === bulletStyle)
  if (!bullet) log.warn(`Unknown persisted bulletStyle "${bulletStyle}"; using default`)
  return {
    scale: size?.scale ?? 1,
    listStyle: bullet?.listStyle ?? 'disc',
    markerContent: bullet?.content ?? 'none',
  }
}
