import { useCallback, useEffect, useRef, useState } from 'react'
import { ApiError } from '../../core/http'
import { createLogger } from '../../core/logger'
import { defaultVoiceId, useReadingVoiceStore } from '../../core/stores'
import {
  getUploadPresignedUrl,
  getUploadVoice,
  getVoiceAudioUrl,
  listUploadVoices,
  synthesizeSpeech,
  type TranscriptWord,
  type UploadVoice,
  type VoiceAlignment,
} from '../../sessions'
import { retimeTranscriptWords } from './retimeTranscriptWords'

const log = createLogger('SessionPage')

/** The wait between two asks for a voice being made, and how many more asks there are before giving up. */
export const voicePollMs = 5000
export const maxVoicePolls = 120

export type ReadingVoiceStatus = 'ready' | 'processing' | 'not-generated'

/** A voice's audio with the words timed to it, applied together or not at all. */
export interface VoiceLoad {
  voiceId: string
  /** Null: the recording's own link, as the page loaded it. */
  audioUrl: string | null
  transcript: TranscriptWord[] | null
}

export interface ReadingVoicesInput {
  uploadId: string | null
  sessionId: string
  displayLanguage: string
}

export interface ReadingVoices {
  voices: UploadVoice[]
  activeVoiceId: string
  selectedVoiceId: string
  generating: boolean
  pickerOpen: boolean
  setPickerOpen: (open: boolean) => void
  /** The latest load; null until the page has loaded a voice of its own. */
  load: VoiceLoad | null
  readingVoiceName: string | null
  currentReadingVoiceName: string | null
  readingVoiceStatus: ReadingVoiceStatus | undefined
  requestSelectedVoice: () => boolean
  chooseOwnAudio: () => boolean
  confirmReadingVoice: (voiceId: string) => void
  synthesizeForReading: (text: string) => Promise<{ audioBase64: string }>
}

/** The server's word that a voice could not be made: waiting longer changes nothing. */
function voiceFailed(error: unknown): boolean {
  return error instanceof ApiError && error.status === 422
}

function nameOf(voices: readonly UploadVoice[], voiceId: string): string | null {
  if (voiceId === defaultVoiceId) return null
  return voices.find((voice) => voice.voiceId === voiceId)?.name ?? null
}

/** The session page's reading voices: which one plays, preparing another, and reading text aloud. */
export function useReadingVoices({ uploadId, sessionId, displayLanguage }: ReadingVoicesInput): ReadingVoices {
  const [voices, setVoices] = useState<UploadVoice[]>([])
  const [activeVoiceId, setActiveVoiceId] = useState(defaultVoiceId)
  const [selectedVoiceId, setSelectedVoiceId] = useState(defaultVoiceId)
  const [generating, setGenerating] = useState(false)
  const [pickerOpen, setPickerOpen] = useState(false)
  const [load, setLoad] = useState<VoiceLoad | null>(null)

  // Read by the asynchronous steps, which must see the newest values.
  const generation = useRef(0)
  const pollTimer = useRef<ReturnType<typeof setTimeout> | null>(null)
  const defaultWords = useRef<TranscriptWord[]>([])
  const playingVoiceId = useRef(defaultVoiceId)
  const voicesRef = useRef(voices)
  voicesRef.current = voices
  const activeRef = useRef(activeVoiceId)
  activeRef.current = activeVoiceId
  const selectedRef = useRef(selectedVoiceId)
  selectedRef.current = selectedVoiceId

  // A new request: earlier answers and the pending poll no longer count. Only refs change, so it stays the same.
  const begin = useCallback(() => {
    generation.current += 1
    if (pollTimer.current !== null) clearTimeout(pollTimer.current)
    pollTimer.current = null
    return generation.current
  }, [])
  const current = (request: number) => request === generation.current

  // A preparation that ended without a voice: the voice that plays is the active one again.
  const giveUp = useCallback((request: number) => {
    if (!current(request)) return
    setGenerating(false)
    setActiveVoiceId(playingVoiceId.current)
  }, [])

  const applyReadingVoice = useCallback(
    async (request: number, voiceId: string, record: VoiceAlignment) => {
      if (!current(request)) return
      setActiveVoiceId(voiceId)
      const words = record.alignmentJson ?? []
      let audioUrl: string
      try {
        audioUrl = await getVoiceAudioUrl(record.id)
        if (!audioUrl) throw new Error('The voice has no audio link')
      } catch (error) {
        // Its timings without its audio would not fit what plays: neither changes.
        log.warn('Failed to get voice audio URL', error)
        giveUp(request)
        return
      }
      if (!current(request)) return
      const transcript =
        words.length === 0
          ? null
          : voiceId === defaultVoiceId
            ? words
            : retimeTranscriptWords(defaultWords.current, words)
      // One load: the audio and its timings change together.
      setLoad({ voiceId, audioUrl, transcript })
      playingVoiceId.current = voiceId
      setGenerating(false)
    },
    [giveUp],
  )

  const pollReadingVoice = useCallback(
    (request: number, upload: string, voiceId: string, attempt: number) => {
      if (!current(request) || attempt > maxVoicePolls) {
        giveUp(request)
        return
      }
      pollTimer.current = setTimeout(() => {
        pollTimer.current = null
        if (!current(request)) return
        getUploadVoice(upload, voiceId).then(
          (record) => {
            if (!current(request)) return
            if (record) void applyReadingVoice(request, voiceId, record)
            else pollReadingVoice(request, upload, voiceId, attempt + 1)
          },
          (error: unknown) => {
            if (!current(request)) return
            if (voiceFailed(error)) {
              log.warn('Failed to generate reading voice', error)
              giveUp(request)
            } else pollReadingVoice(request, upload, voiceId, attempt + 1)
          },
        )
      }, voicePollMs)
    },
    [applyReadingVoice, giveUp],
  )

  const requestReadingVoice = useCallback(
    async (voiceId: string) => {
      if (!uploadId) return
      const request = begin()
      setGenerating(true)
      setActiveVoiceId(voiceId)
      try {
        const record = await getUploadVoice(uploadId, voiceId)
        if (!current(request)) return
        if (record) await applyReadingVoice(request, voiceId, record)
        else pollReadingVoice(request, uploadId, voiceId, 0)
      } catch (error) {
        log.warn('Failed to generate reading voice', error)
        giveUp(request)
      }
    },
    [uploadId, begin, applyReadingVoice, pollReadingVoice, giveUp],
  )

  // The recording's own audio and words, as one load. Opening the page, the link it loaded
  // stands: a link signed anew would make the player start over, dropping a play already begun.
  const loadOwnVoice = useCallback(async (request: number, upload: string, freshLink: boolean) => {
    const [record, url] = await Promise.allSettled([
      getUploadVoice(upload, defaultVoiceId),
      freshLink ? getUploadPresignedUrl(upload) : Promise.resolve(null),
    ])
    if (!current(request)) return
    const words = record.status === 'fulfilled' ? (record.value?.alignmentJson ?? []) : []
    if (words.length > 0) defaultWords.current = words
    setLoad({
      voiceId: defaultVoiceId,
      audioUrl: url.status === 'fulfilled' ? url.value || null : null,
      transcript: words.length > 0 ? words : null,
    })
    playingVoiceId.current = defaultVoiceId
  }, [])

  const restoreOriginalAudio = useCallback(() => {
    if (!uploadId) return
    const request = begin()
    setGenerating(false)
    setActiveVoiceId(defaultVoiceId)
    void loadOwnVoice(request, uploadId, true)
  }, [uploadId, begin, loadOwnVoice])

  useEffect(() => {
    if (!uploadId) return
    const request = begin()
    let closed = false
    const run = async () => {
      const list = await listUploadVoices(uploadId)
      if (closed || !current(request)) return
      setVoices(list)
      const stored = useReadingVoiceStore.getState().getVoiceForLanguage(displayLanguage) ?? defaultVoiceId
      const chosen =
        stored === defaultVoiceId || list.some((voice) => voice.voiceId === stored) ? stored : defaultVoiceId
      setSelectedVoiceId(chosen)
      const status = list.find((voice) => voice.voiceId === chosen)?.status
      if (chosen !== defaultVoiceId && status === 'ready') {
        try {
          const [record, own] = await Promise.all([
            getUploadVoice(uploadId, chosen),
            getUploadVoice(uploadId, defaultVoiceId),
          ])
          if (closed || !current(request)) return
          if (own?.alignmentJson?.length) defaultWords.current = own.alignmentJson
          if (record) {
            await applyReadingVoice(request, chosen, record)
            return
          }
        } catch (error) {
          if (closed) return
          log.warn('Failed to load existing dub; using original', error)
        }
      }
      if (closed || !current(request)) return
      setActiveVoiceId(defaultVoiceId)
      await loadOwnVoice(request, uploadId, false)
      // A voice still being made since an earlier visit is asked for and polled, not waited on unseen.
      if (!closed && current(request) && chosen !== defaultVoiceId && status === 'processing')
        void requestReadingVoice(chosen)
    }
    run().catch((error: unknown) => {
      if (!closed) log.warn('Failed to load voices', error)
    })
    return () => {
      closed = true
      begin()
      setGenerating(false)
    }
    // The loaders are stable for one upload; the load restarts only for a new upload, session or language.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [uploadId, sessionId, displayLanguage])

  const requestSelectedVoice = () => {
    if (!uploadId) return false
    const selected = selectedRef.current
    if (selected === defaultVoiceId || selected === activeRef.current) return false
    void requestReadingVoice(selected)
    return true
  }

  const chooseOwnAudio = () => {
    if (!uploadId) return false
    setSelectedVoiceId(defaultVoiceId)
    if (activeRef.current === defaultVoiceId) return false
    restoreOriginalAudio()
    return true
  }

  const confirmReadingVoice = (voiceId: string) => {
    if (!uploadId) return
    setPickerOpen(false)
    setSelectedVoiceId(voiceId)
    if (voiceId === activeRef.current) return
    if (voiceId === defaultVoiceId) restoreOriginalAudio()
    else void requestReadingVoice(voiceId)
  }

  const synthesizeForReading = async (text: string) => {
    const list = voicesRef.current
    const stored = useReadingVoiceStore.getState().getVoiceForLanguage(displayLanguage)
    const voice =
      selectedRef.current !== defaultVoiceId
        ? selectedRef.current
        : stored && stored !== defaultVoiceId && list.some((entry) => entry.voiceId === stored)
          ? stored
          : list.find((entry) => entry.voiceId !== defaultVoiceId)?.voiceId
    if (!voice) throw new Error('No reading voice available')
    return synthesizeSpeech(text, voice)
  }

  const readingVoiceStatus: ReadingVoiceStatus | undefined = (() => {
    if (selectedVoiceId === defaultVoiceId) return undefined
    if (generating && activeVoiceId === selectedVoiceId) return 'processing'
    if (activeVoiceId === selectedVoiceId) return 'ready'
    const status = voices.find((voice) => voice.voiceId === selectedVoiceId)?.status
    return status === 'ready' || status === 'processing' ? status : 'not-generated'
  })()

  return {
    voices,
    activeVoiceId,
    selectedVoiceId,
    generating,
    pickerOpen,
    setPickerOpen,
    load,
    readingVoiceName: nameOf(voices, selectedVoiceId),
    currentReadingVoiceName: nameOf(voices, activeVoiceId),
    readingVoiceStatus,
    requestSelectedVoice,
    chooseOwnAudio,
    confirmReadingVoice,
    synthesizeForReading,
  }
}
