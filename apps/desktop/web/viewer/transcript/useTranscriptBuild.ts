import { useEffect, useMemo } from 'react'
import { buildTranscriptHtml, wordTimingsOf } from './buildTranscriptHtml'
import type { BuiltTranscript, TranscriptWord, WordTiming } from './transcriptModel'

export interface TranscriptBuildInputs {
  transcript: readonly TranscriptWord[]
  showSpeakers: boolean
  showTimestamps: boolean
  speakerLabelTemplate: string
  speakerNames: Readonly<Record<string, string>>
  speakerColours: Readonly<Record<string, string>>
  cachedTranscript?: BuiltTranscript | null
  onTranscriptBuilt?: (html: string, wordTimestamps: WordTiming[], detectedSpeakers: string[]) => void
}

/** The built transcript: the cached build when it has HTML, else a fresh build reported to the caller. */
export function useTranscriptBuild(inputs: TranscriptBuildInputs): BuiltTranscript {
  const {
    transcript,
    showSpeakers,
    showTimestamps,
    speakerLabelTemplate,
    speakerNames,
    speakerColours,
    cachedTranscript,
  } = inputs
  const build = useMemo(() => {
    if (cachedTranscript?.html) return { built: cachedTranscript, fresh: false }
    const result = buildTranscriptHtml(transcript, {
      showSpeakers,
      showTimestamps,
      speakerLabelTemplate,
      speakerNames,
      speakerColours,
    })
    const built: BuiltTranscript = {
      html: result.html,
      wordTimestamps: wordTimingsOf(result.blocks),
      detectedSpeakers: result.detectedSpeakers,
    }
    return { built, fresh: true }
  }, [transcript, showSpeakers, showTimestamps, speakerLabelTemplate, speakerNames, speakerColours, cachedTranscript])

  const { onTranscriptBuilt } = inputs
  useEffect(() => {
    if (build.fresh) onTranscriptBuilt?.(build.built.html, build.built.wordTimestamps, build.built.detectedSpeakers)
    // Reported once per build, not again when only the callback's identity changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [build])
  return build.built
}
