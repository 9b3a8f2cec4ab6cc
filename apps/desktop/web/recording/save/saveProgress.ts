export interface SaveProgress {
  current: number
  total: number
}

export const noSaveProgress: SaveProgress = { current: 0, total: 0 }

/** The filled share of the bar, in whole percent; 0 until the total is known. */
export function progressPercent({ current, total }: SaveProgress): number {
  return total === 0 ? 0 : Math.round((current / total) * 100)
}

/** The line under the bar once the total is known. */
export function progressLine({ current, total }: SaveProgress): string | null {
  if (total === 0) return null
  return current === total ? 'Finalizing...' : `Uploading part ${current} of ${total}`
}

const twoDigits = (value: number) => String(value).padStart(2, '0')

/** "01 hrs 02 mins 03 secs". */
export function spokenDuration(totalSeconds: number): string {
  const hours = Math.floor(totalSeconds / 3600)
  const minutes = Math.floor((totalSeconds % 3600) / 60)
  const seconds = totalSeconds % 60
  return `${twoDigits(hours)} hrs ${twoDigits(minutes)} mins ${twoDigits(seconds)} secs`
}
