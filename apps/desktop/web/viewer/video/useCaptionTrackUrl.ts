import { useEffect, useMemo, useState } from 'react'
import type { TranscriptWord } from '../transcript'
import { buildCaptionCues, createVttUrl } from './captionCues'

/** The words' WebVTT captions as an object URL (null without cues), revoked when replaced or unmounted. */
export function useCaptionTrackUrl(words: readonly TranscriptWord[]): string | null {
  const cues = useMemo(() => buildCaptionCues(words), [words])
  const [url, setUrl] = useState<string | null>(null)
  useEffect(() => {
    if (cues.length === 0) {
      setUrl(null)
      return
    }
    const next = createVttUrl(cues)
    setUrl(next)
    return () => URL.revokeObjectURL(next)
  }, [cues])
  return url
}
