import { useCallback, useEffect, useRef, useState, type RefObject } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from 'sonner'
import { createLogger } from '../core/logger'
import type { CaptionBlock } from './captionBlock'
import { RealtimeScribe } from './RealtimeScribe'
import type { ScribeEvent } from './scribeTypes'

const log = createLogger('useLiveCaptioning')

// The service's own words, untranslated, under an English name.
const captioningErrorText = (message: string) => `Live captioning: ${message}`

export interface LiveCaptioning {
  liveCaptionActive: boolean
  liveCaptionConnecting: boolean
  captionBlocks: CaptionBlock[]
  captionPartial: string
  captionScrollRef: RefObject<HTMLDivElement | null>
  /** Stops a running or connecting session (true), or starts one (whether it got as far as the connection). */
  toggleLiveCaption: () => Promise<boolean>
  insertCaptionerTag: (text: string) => void
}

/**
 * Live captions of a microphone: one speech-to-text client per session, each with a new
 * token. A session ends when the recording it belongs to stops recording; the blocks stay.
 */
export function useLiveCaptioning(
  recordingState: string,
  deviceId: string,
  getToken?: () => Promise<string>,
  onCommit?: (block: CaptionBlock) => void,
  languageCode?: string,
  getElapsedSeconds?: () => number,
): LiveCaptioning {
  const { t } = useTranslation()
  const [liveCaptionActive, setActive] = useState(false)
  const [liveCaptionConnecting, setConnecting] = useState(false)
  const [captionBlocks, setBlocks] = useState<CaptionBlock[]>([])
  const [captionPartial, setPartial] = useState('')
  const captionScrollRef = useRef<HTMLDivElement | null>(null)

  // What the latest render passed; read when a session starts or a block is made.
  const latest = useRef({ deviceId, getToken, onCommit, languageCode, getElapsedSeconds, t })
  latest.current = { deviceId, getToken, onCommit, languageCode, getElapsedSeconds, t }

  const clientRef = useRef<RealtimeScribe | null>(null)
  // Every start and every stop moves it on: a start that finds it moved was abandoned.
  const attemptRef = useRef(0)
  const busyRef = useRef(false)
  const activeRef = useRef(false)

  const makeBlock = (text: string, isTag: boolean): CaptionBlock => {
    const getter = latest.current.getElapsedSeconds
    return { text, ...(getter ? { elapsedSeconds: getter() } : {}), ...(isTag ? { isTag: true as const } : {}) }
  }

  const append = (block: CaptionBlock) => {
    setBlocks((blocks) => [...blocks, block])
    latest.current.onCommit?.(block)
  }

  const endSession = useCallback(() => {
    attemptRef.current += 1
    clientRef.current?.stop()
    clientRef.current = null
    busyRef.current = false
    activeRef.current = false
  }, [])

  const stop = useCallback(() => {
    endSession()
    setActive(false)
    setConnecting(false)
    setPartial('')
  }, [endSession])

  const handleEvent = (client: RealtimeScribe, event: ScribeEvent) => {
    if (clientRef.current !== client) return
    switch (event.type) {
      case 'session_started':
        activeRef.current = true
        setConnecting(false)
        setActive(true)
        return
      case 'partial':
        setPartial(event.text)
        return
      case 'committed':
        append(makeBlock(event.text, false))
        setPartial('')
        return
      case 'error':
        toast.error(captioningErrorText(event.message))
        endSession()
        setActive(false)
        setConnecting(false)
        return
      case 'closed':
        // The service ended the session: nothing more can arrive, so it is no longer live.
        toast.info(latest.current.t('toast.liveCaptioningStopped'))
        endSession()
        setActive(false)
        setConnecting(false)
        return
    }
  }

  const start = async (): Promise<boolean> => {
    const { getToken: tokenGetter, deviceId: device, languageCode: language } = latest.current
    if (!tokenGetter) return false
    const attempt = ++attemptRef.current
    busyRef.current = true
    setConnecting(true)
    try {
      const token = await tokenGetter()
      if (attempt !== attemptRef.current) return false
      const client: RealtimeScribe = new RealtimeScribe(
        {
          token,
          commitStrategy: 'vad',
          vadSilenceThresholdSeconds: 1.5,
          ...(language ? { languageCode: language } : {}),
        },
        (event) => handleEvent(client, event),
      )
      clientRef.current = client
      await client.start(device || undefined)
      return attempt === attemptRef.current
    } catch (error) {
      if (attempt !== attemptRef.current) return false
      log.warn('Failed to start live captioning', error)
      toast.error(latest.current.t('toast.liveCaptioningFailed'))
      endSession()
      setConnecting(false)
      return false
    }
  }

  const toggleLiveCaption = async (): Promise<boolean> => {
    if (busyRef.current) {
      stop()
      return true
    }
    return start()
  }

  const insertCaptionerTag = (text: string) => {
    if (!activeRef.current) return
    append(makeBlock(text, true))
  }

  // A session runs only while the recording records; one still connecting is stopped once it starts.
  useEffect(() => {
    if (liveCaptionActive && recordingState !== 'recording') stop()
  }, [recordingState, liveCaptionActive, stop])

  useEffect(() => {
    const element = captionScrollRef.current
    element?.scrollTo?.({ top: element.scrollHeight, behavior: 'smooth' })
  }, [captionBlocks, captionPartial])

  // Leaving the screen: the client stops and a start under way is abandoned; no state changes.
  useEffect(() => endSession, [endSession])

  return {
    liveCaptionActive,
    liveCaptionConnecting,
    captionBlocks,
    captionPartial,
    captionScrollRef,
    toggleLiveCaption,
    insertCaptionerTag,
  }
}
