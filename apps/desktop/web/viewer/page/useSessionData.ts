import { useCallback, useEffect, useMemo, useState } from 'react'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { useAuthStore } from '../../core/auth'
import { buildConfig } from '../../core/config'
import { createLogger } from '../../core/logger'
import type { QuizItem } from '../../core/records'
import { useSpeakerCustomisationStore, useUiPreferencesStore } from '../../core/stores'
import type { CollaborationConfig } from '../../notes'
import {
  getPrefetchedSession,
  getSessionDetail,
  getUploadPresignedUrl,
  getUploadVoice,
  invalidatePrefetchedSession,
  listUploadVoices,
  updateSession,
  useSessionStore,
  type SessionDetail,
  type TranscriptWord,
  listBookmarks,
} from '../../sessions'
import { deleteUpload, uploadSupplementary, type UploadProgress } from '../../uploads'
import {
  accessRefusedText,
  documentUploadOf,
  isReadOnlySession,
  isVideoUpload,
  loadFailedText,
  mayOpenSession,
  personalNotesRoomOf,
  recordingUploadOf,
} from './sessionRules'
import { useOptimisticBookmarks } from './useOptimisticBookmarks'

const log = createLogger('useSessionData')

interface Loaded {
  session: SessionDetail | null
  transcript: TranscriptWord[]
  abstract: string | null
  keywords: string[] | null
  quiz: QuizItem[] | null
  audioUrl: string | null
  isVideo: boolean
  isPdf: boolean
  pdfUrl: string | null
  duration: number | null
  recordingUploadId: string | null
  loading: boolean
  error: string | null
}

const nothingLoaded: Loaded = {
  session: null,
  transcript: [],
  abstract: null,
  keywords: null,
  quiz: null,
  audioUrl: null,
  isVideo: false,
  isPdf: false,
  pdfUrl: null,
  duration: null,
  recordingUploadId: null,
  loading: true,
  error: null,
}

async function loadTranscript(uploadId: string): Promise<TranscriptWord[]> {
  const voices = await listUploadVoices(uploadId)
  const voice = voices.find((candidate) => candidate.voiceId === 'default') ?? voices[0]
  if (voice?.status !== 'ready') return []
  return (await getUploadVoice(uploadId, voice.voiceId))?.alignmentJson ?? []
}

/**
 * One session's data and the actions on it, for the session page. The page mounts it once per
 * session id, so a new id starts from the loading state with nothing of the last session left.
 */
export function useSessionData(sessionId: string) {
  const { t } = useTranslation()
  const user = useAuthStore((state) => state.user)
  const [loaded, setLoaded] = useState<Loaded>(nothingLoaded)
  const readOnlyMode = isReadOnlySession(loaded.session, user)
  const bookmarks = useOptimisticBookmarks(loaded.recordingUploadId, readOnlyMode)
  const { setItems: setBookmarkItems } = bookmarks
  const userId = user?.id ?? null

  useEffect(() => {
    let cancelled = false
    const apply = (change: Partial<Loaded>) => {
      if (!cancelled) setLoaded((current) => ({ ...current, ...change }))
    }
    const loadDocument = async (uploadId: string) => {
      try {
        apply({ pdfUrl: (await getUploadPresignedUrl(uploadId)) || null })
      } catch (error) {
        log.warn('Failed to load PDF document URL', error)
        if (!cancelled) toast.error(t('toast.documentLoadFailed'))
      }
    }
    const run = async () => {
      const signedIn = useAuthStore.getState().user
      const entry = getPrefetchedSession(sessionId)
      const session = entry?.sessionDetail ?? (await getSessionDetail(sessionId))
      if (cancelled) return
      if (!mayOpenSession(session, signedIn)) {
        apply({ error: accessRefusedText, loading: false })
        return
      }
      const document = documentUploadOf(session)
      if (document) {
        apply({ session, isPdf: true })
        await loadDocument(document.id)
        apply({ loading: false })
        return
      }
      const recording = recordingUploadOf(session)
      if (!recording) {
        apply({ session, loading: false })
        return
      }
      const fromUpload: Partial<Loaded> = {
        session,
        abstract: recording.abstract,
        keywords: recording.keywords,
        quiz: recording.quiz,
        duration: recording.duration,
        isVideo: isVideoUpload(recording),
        recordingUploadId: recording.id,
      }
      if (entry) {
        apply({ ...fromUpload, audioUrl: entry.audioUrl, transcript: entry.transcript, loading: false })
        if (!cancelled) setBookmarkItems(entry.bookmarks)
        return
      }
      apply(fromUpload)
      const [list, url, words] = await Promise.allSettled([
        listBookmarks(recording.id),
        getUploadPresignedUrl(recording.id),
        loadTranscript(recording.id),
      ])
      if (cancelled) return
      if (list.status === 'fulfilled') setBookmarkItems(list.value)
      apply({
        audioUrl: url.status === 'fulfilled' ? url.value || null : null,
        transcript: words.status === 'fulfilled' ? words.value : [],
        loading: false,
      })
    }
    run().catch((error: unknown) => {
      log.warn('Failed to load session', error)
      apply({ error: loadFailedText, loading: false })
    })
    return () => {
      cancelled = true
    }
  }, [sessionId, setBookmarkItems, t])

  // While this page shows an upload, the settings dialog may offer its voices.
  useEffect(() => {
    if (!loaded.recordingUploadId) return
    useUiPreferencesStore.getState().setCurrentSessionUploadId(loaded.recordingUploadId)
    return () => useUiPreferencesStore.getState().setCurrentSessionUploadId(null)
  }, [loaded.recordingUploadId])

  const customisations = useSpeakerCustomisationStore((state) => state.customisations[sessionId])
  const speakerConfig = useMemo(() => {
    const names: Record<string, string> = {}
    const colours: Record<string, string> = {}
    for (const [key, value] of Object.entries(customisations ?? {})) {
      if (value.name) names[key] = value.name
      if (value.colour) colours[key] = value.colour
    }
    const store = useSpeakerCustomisationStore.getState()
    return {
      names,
      colours,
      onRename: (speakerId: string, name: string) => {
        if (!readOnlyMode) store.setSpeakerName(sessionId, speakerId, name)
      },
      onRecolour: (speakerId: string, colour: string) => {
        if (!readOnlyMode) store.setSpeakerColour(sessionId, speakerId, colour)
      },
    }
  }, [customisations, readOnlyMode, sessionId])

  const reloadSession = useCallback(async () => {
    invalidatePrefetchedSession(sessionId)
    const session = await getSessionDetail(sessionId)
    setLoaded((current) => ({ ...current, session }))
  }, [sessionId])

  const supplementsActions = useMemo(
    () => ({
      onUpload: async (file: File, onProgress: UploadProgress) => {
        const id = await uploadSupplementary({ sessionId, file, onProgress })
        await reloadSession()
        return id
      },
      onDelete: async (uploadId: string) => {
        await deleteUpload(uploadId)
        await reloadSession()
      },
      onDownload: (uploadId: string) => getUploadPresignedUrl(uploadId),
    }),
    [reloadSession, sessionId],
  )

  const isOwner = !!loaded.session && !!user && loaded.session.userId === user.id
  const renameTitle = useCallback(
    async (title: string) => {
      await updateSession({ remoteSessionId: sessionId, title })
      setLoaded((current) => (current.session ? { ...current, session: { ...current.session, title } } : current))
      void useSessionStore.getState().refresh()
    },
    [sessionId],
  )

  const collaboration: CollaborationConfig | undefined = buildConfig.collabServerUrl
    ? { serverUrl: buildConfig.collabServerUrl, userName: user?.name.fullName || 'Anonymous' }
    : undefined

  return {
    ...loaded,
    user,
    userId,
    readOnlyMode,
    notesRoom: personalNotesRoomOf(sessionId, loaded.session, user),
    bookmarkActions: bookmarks,
    speakerConfig,
    supplementsActions,
    collaboration,
    onRenameTitle: isOwner ? renameTitle : undefined,
    reloadSession,
  }
}

export type SessionData = ReturnType<typeof useSessionData>
