import { useMemo, useRef, useState } from 'react'
import { useNavigate, useParams } from '@tanstack/react-router'
import { readingVoiceOptions, VoicePickerDialog } from '../../account'
import { toast } from 'sonner'
import { useTranslation } from 'react-i18next'
import { isNoteTaker } from '../../core/auth'
import { createLogger } from '../../core/logger'
import { defaultVoiceId, useTranscriptCache, useUiPreferencesStore, useWaveformCache } from '../../core/stores'
import { displayLanguageName } from '../../i18n'
import { createProNotesOrder, markOrderInReview, ProNotesDialog, quoteProNotesOrder } from '../../proNotes'
import { getVoiceSample } from '../../sessions'
import { defineText, proofreadText, rewriteText, simplifyText } from '../../writing'
import { SessionViewer } from '../frame/SessionViewer'
import { usePopoutPanels } from '../popout'
import type { SessionFeatures, SessionViewerSession } from '../frame/viewerProps'
import type { BuiltTranscript } from '../transcript'
import type { TranscriptSwitches } from '../panels/TileControls'
import { useReadingVoices } from '../voices'
import { hasCompletedProNotes, isPodiumSession, noteTakerOrderId } from './sessionRules'
import { useSessionData } from './useSessionData'

const log = createLogger('SessionPage')

// The reading voices have samples 0 to 17.
const voiceSampleCount = 18
const previewVoice = (voiceId: string) => getVoiceSample(voiceId, Math.floor(Math.random() * voiceSampleCount))

/** The page of one session; a new session id mounts it afresh, from the loading state. */
export function SessionPage() {
  const { sessionId } = useParams({ strict: false }) as { sessionId?: string }
  return <SessionPageFor key={sessionId ?? ''} sessionId={sessionId ?? ''} />
}

const allOn: TranscriptSwitches = { showSpeakers: true, showTimestamps: true, autoScroll: true }

function SessionPageFor({ sessionId }: { sessionId: string }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const data = useSessionData(sessionId)
  const { session, user } = data
  const [switches, setSwitches] = useState(allOn)
  const [proNotesOpen, setProNotesOpen] = useState(false)
  const displayLanguage = useUiPreferencesStore((state) => state.displayLanguage)
  const voices = useReadingVoices({ uploadId: data.recordingUploadId, sessionId, displayLanguage })
  const readingVoiceTriggerRef = useRef<HTMLButtonElement>(null)
  // The loaded voice's audio and words, else the recording's own from the session load.
  const transcript = voices.load?.transcript ?? data.transcript
  const audioUrl = voices.load?.audioUrl ?? data.audioUrl
  const popout = usePopoutPanels(sessionId, session?.title ?? '')

  const viewerSession: SessionViewerSession = {
    sessionId,
    sharedSessionId: data.notesRoom === sessionId ? null : data.notesRoom,
    title: session?.title ?? 'Loading...',
    abstract: data.abstract,
    keywords: data.keywords,
    quiz: data.quiz,
    transcript,
    audioUrl,
    recordingUploadId: data.recordingUploadId,
    isVideo: data.isVideo,
    isPdf: data.isPdf,
    pdfUrl: data.pdfUrl,
    duration: data.duration,
    createdAt: session?.createdAt ?? null,
    updatedAt: session?.updatedAt ?? null,
    isPodium: isPodiumSession(session),
    uploads: session?.uploads ?? [],
    loading: data.loading,
    error: data.error,
  }

  // A cached build is reused only for exactly the inputs it was made from.
  const { names, colours } = data.speakerConfig
  const inputHash = [
    voices.load?.voiceId ?? 'default',
    transcript.length,
    JSON.stringify(names),
    JSON.stringify(colours),
    switches.showSpeakers,
    switches.showTimestamps,
  ].join('-')
  const cachedTranscript = useMemo(
    () => useTranscriptCache.getState().get(sessionId, inputHash),
    [sessionId, inputHash],
  )
  // Kept once made, so a waveform drawn anew (the bar moved, the switch turned) makes none again.
  const [storedPeaks, setStoredPeaks] = useState<{ peaks: Float32Array; duration: number } | null>(null)
  const cachedPeaks = useMemo(
    () => storedPeaks ?? useWaveformCache.getState().getPeaks(sessionId),
    [sessionId, storedPeaks],
  )

  const recordingUploadId = data.recordingUploadId
  const features: SessionFeatures = {
    hasProNotes: hasCompletedProNotes(session),
    onRequestProNotes: !data.isPdf && recordingUploadId ? () => setProNotesOpen(true) : undefined,
    onDefineText: defineText,
    onSimplifyText: simplifyText,
    onRewriteText: rewriteText,
    onProofreadText: proofreadText,
    showStudyAssistant: true,
    showQuiz: true,
    showNotes: true,
    readingVoiceTriggerRef,
    onChangeReadingVoice: recordingUploadId ? () => voices.setPickerOpen(true) : undefined,
    readingVoiceName: voices.readingVoiceName,
    currentReadingVoiceName: voices.currentReadingVoiceName,
    readingVoiceStatus: voices.readingVoiceStatus,
    readingVoiceGenerating: voices.generating,
    onRequestReadingVoice: voices.requestSelectedVoice,
    onUseOriginalAudio: voices.chooseOwnAudio,
    onReadAloud: voices.synthesizeForReading,
  }
  const noteTakerMode = isNoteTaker(user)
  const organisation = user?.meta.orrisfieldAdmin ?? null

  return (
    <>
      <SessionViewer
        session={viewerSession}
        bookmarks={data.bookmarkActions}
        speakers={data.speakerConfig}
        supplements={data.supplementsActions}
        cache={{
          transcript: (cachedTranscript as BuiltTranscript | null) ?? null,
          onTranscriptBuilt: (html, wordTimestamps, detectedSpeakers) =>
            useTranscriptCache.getState().set(sessionId, inputHash, html, wordTimestamps, detectedSpeakers),
          waveformPeaks: cachedPeaks,
          onWaveformPeaksComputed: (peaks, duration) => {
            useWaveformCache.getState().setPeaks(sessionId, peaks, duration)
            setStoredPeaks({ peaks, duration })
          },
        }}
        transcriptSwitches={switches}
        onTranscriptSwitchesChange={setSwitches}
        features={features}
        noteTaker={{
          enabled: noteTakerMode,
          orderId: noteTakerOrderId(session, user),
          onSubmit: noteTakerMode
            ? async (orderId) => {
                await markOrderInReview(orderId)
                toast.success(t('toast.proNotesSubmitted'))
                void navigate({ to: '/notetaker-dashboard' })
              }
            : undefined,
        }}
        collaboration={data.collaboration}
        readOnlyMode={data.readOnlyMode}
        onBack={() => void navigate({ to: '/dashboard' })}
        onRenameTitle={data.onRenameTitle}
        popout={popout}
      />
      <ProNotesDialog
        open={proNotesOpen}
        onOpenChange={setProNotesOpen}
        sessionTitle={session?.title ?? ''}
        duration={data.duration}
        isOrganisationUser={organisation !== null}
        organisationTurnaroundHours={organisation?.services.summary_notes?.turnaround_time ?? null}
        onGetQuote={async (turnaround) => {
          if (!recordingUploadId) throw new Error('No recording')
          return quoteProNotesOrder(recordingUploadId, turnaround)
        }}
        onConfirmOrder={async (turnaround) => {
          if (!recordingUploadId) throw new Error('No recording')
          await createProNotesOrder(recordingUploadId, turnaround)
          toast.success(t('toast.proNotesOrdered'))
          // The dialog says "Order placed!" itself; the session's orders are read again behind it.
          void data.reloadSession().catch((error: unknown) => log.warn('Failed to reload the session', error))
        }}
      />
      <VoicePickerDialog
        open={voices.pickerOpen}
        onClose={() => voices.setPickerOpen(false)}
        returnFocusRef={readingVoiceTriggerRef}
        voices={readingVoiceOptions(voices.voices, t)}
        defaultVoiceId={defaultVoiceId}
        selectedVoiceId={voices.selectedVoiceId}
        displayLanguageName={displayLanguageName(displayLanguage, displayLanguage)}
        displayLanguageCode={displayLanguage}
        onConfirm={voices.confirmReadingVoice}
        onPreviewVoice={previewVoice}
      />
    </>
  )
}
