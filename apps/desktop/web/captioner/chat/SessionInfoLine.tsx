import { formatSessionTimeRange } from './chatTimes'

/** The booking under a caption page's title. */
export interface CaptionSessionInfo {
  startTime: string | null
  endTime: string | null
  tz: string | null
  courseCode: string | null
  courseName: string | null
  /** Kept with the booking; not shown. */
  college: string | null
}

export function sessionInfoParts(info: CaptionSessionInfo | undefined, fallback: string | undefined): string[] {
  const parts: string[] = []
  if (fallback) parts.push(fallback)
  if (info?.startTime) {
    const range = formatSessionTimeRange(info.startTime, info.endTime, info.tz)
    if (range) parts.push(range)
  }
  if (info?.courseCode) parts.push(info.courseCode)
  if (info?.courseName) parts.push(info.courseName)
  return parts
}

export function SessionInfoLine({ info, fallback }: { info?: CaptionSessionInfo | undefined; fallback?: string }) {
  const parts = sessionInfoParts(info, fallback)
  if (parts.length === 0) return null
  return <p className="truncate text-xs text-muted-foreground">{parts.join(' · ')}</p>
}
