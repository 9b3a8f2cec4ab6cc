import { useHotkey } from '@tanstack/react-hotkeys'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { captionerAutoScrollKey, captionerFontSizeKey, captionerTags } from '../../captions'
import { useOnboardingTour } from '../../account'
import { AudioVisualiser, useCaptionTagHotkeys } from '../../recording'
import { cn } from '../../ui'
import { PresentationLayer } from '../controls/captionControls'
import { CaptionEditor } from '../editor/CaptionEditor'
import { GuestChatsPanel, useReadCounts } from '../chat/GuestChatsPanel'
import { useChatMessageCounts } from '../chat/useCaptionChat'
import { useCaptionDisplayPrefs } from '../chat/useCaptionDisplayPrefs'
import { useGuestRegistry } from '../room/useRegistries'
import type { CaptionerWorkspaceProps } from '../page/useCaptionerSession'
import { CaptionerControlBar } from './CaptionerControlBar'
import { CaptionerHeader } from './CaptionerHeader'
import { CaptionerUploadOverlay, EndSessionDialog, LeaveSessionDialog } from './EndOfSession'
import { useCopiedFlag } from './useCopiedFlag'

/** Whole seconds of captioning: counted while running, kept while paused, 0 again when idle. */
function useElapsedSeconds(captionState: CaptionerWorkspaceProps['captionState']): number {
  const [elapsed, setElapsed] = useState(0)
  useEffect(() => {
    if (captionState === 'idle') setElapsed(0)
    if (captionState !== 'running') return
    const timer = setInterval(() => setElapsed((seconds) => seconds + 1), 1000)
    return () => clearInterval(timer)
  }, [captionState])
  return elapsed
}

/** The screen a captioner works in during a live session; the page owns everything that outlives it. */
export function CaptionerWorkspace(props: CaptionerWorkspaceProps) {
  const { t } = useTranslation()
  const { ydoc, chats, editorRef, captionPartial } = props
  const { running: tourRunning } = useOnboardingTour()
  const prefs = useCaptionDisplayPrefs(captionerFontSizeKey, captionerAutoScrollKey)
  const [chatOpen, setChatOpen] = useState(false)
  const [presentation, setPresentation] = useState(false)
  const elapsedSec = useElapsedSeconds(props.captionState)
  const reads = useReadCounts()
  const [copied, copy] = useCopiedFlag()

  const guests = useGuestRegistry(ydoc)
  const presentIds = useMemo(() => guests.map((guest) => guest.uuid), [guests])
  const counts = useChatMessageCounts(chats, presentIds)
  const messageTotal = [...counts.values()].reduce((sum, count) => sum + count, 0)
  const [seen, setSeen] = useState(0)
  const unreadCount = chatOpen ? 0 : Math.max(0, messageTotal - seen)
  const setChat = (open: boolean) => {
    setChatOpen(open)
    setSeen(messageTotal)
  }

  useCaptionTagHotkeys(props.insertCaptionerTag, captionerTags)
  useHotkey('Escape', () => setPresentation(false), { enabled: presentation && !tourRunning, ignoreInputs: false })

  const autoScrollRef = useRef(prefs.autoScroll)
  autoScrollRef.current = prefs.autoScroll
  const onEditorUpdate = useCallback(() => {
    if (autoScrollRef.current) editorRef.current?.scrollToBottom()
  }, [editorRef])
  useEffect(() => {
    if (prefs.autoScroll && captionPartial) editorRef.current?.scrollToBottom()
  }, [captionPartial, prefs.autoScroll, editorRef])

  return (
    <div className="flex h-full min-h-0 w-full" data-captioner-workspace="">
      <div className={cn('flex min-h-0 min-w-0 flex-1 flex-col', presentation && 'hidden')}>
        <CaptionerHeader
          sessionTitle={props.sessionTitle}
          sessionInfo={props.sessionInfo}
          isConnected={props.isConnected}
          copied={copied}
          guestUrl={props.guestUrl}
          onCopyGuestLink={() => {
            if (props.guestUrl) copy(props.guestUrl)
          }}
          chatOpen={chatOpen}
          unreadCount={unreadCount}
          onChatOpen={() => setChat(true)}
          onChatClose={() => setChat(false)}
          fontSize={prefs.fontSize}
          setFontSize={prefs.setFontSize}
          autoScroll={prefs.autoScroll}
          toggleAutoScroll={prefs.toggleAutoScroll}
          onEnterPresentationMode={() => setPresentation(true)}
          onDownloadPdf={props.onDownloadPdf}
          onDownloadDocx={props.onDownloadDocx}
        />
        <div className="flex min-h-0 flex-1 flex-col px-6 py-4">
          <CaptionEditor
            ref={editorRef}
            ydoc={ydoc}
            editable
            className={cn('min-h-0 flex-1 rounded-lg border border-border', prefs.fontSize)}
            onUpdate={onEditorUpdate}
            {...(captionPartial ? { partialText: captionPartial } : {})}
          />
          {props.captionState === 'running' && props.liveCaptionConnecting && (
            <p className="mt-2 text-sm text-muted-foreground italic">{t('captioner.connectingToCaption')}</p>
          )}
        </div>
        <div className="h-16 shrink-0 px-6">
          <AudioVisualiser analyserNode={props.captionState === 'running' ? props.analyserNode : null} />
        </div>
        <CaptionerControlBar
          captionState={props.captionState}
          liveCaptionConnecting={props.liveCaptionConnecting}
          canResume={props.canResume}
          elapsedSec={elapsedSec}
          languageCode={props.languageCode}
          onLanguageChange={props.onLanguageChange}
          onStart={props.onStart}
          onPause={props.onPause}
          onResume={props.onResume}
          onEnd={props.onEnd}
          insertCaptionerTag={props.insertCaptionerTag}
          guestCount={guests.length}
          isSessionExpired={props.isSessionExpired}
          hasExistingContent={props.hasExistingContent}
        />
      </div>
      {chatOpen && !presentation && (
        <aside className="w-80 shrink-0 border-l border-border">
          <GuestChatsPanel
            ydoc={ydoc}
            chats={chats}
            senderId={props.captionerId}
            senderName={t('captioner.chat.captionerName')}
            reads={reads}
            onClose={() => setChat(false)}
          />
        </aside>
      )}
      {presentation && (
        <PresentationLayer
          title={t('captioner.presentationModeLabel')}
          exitText={t('captioner.exitPresentationMode')}
          exitTooltip={t('captioner.exitPresentationModeTooltip')}
          onExit={() => setPresentation(false)}
        >
          <CaptionEditor ydoc={ydoc} editable={false} className="min-h-0 flex-1 px-10 py-6 text-[3rem]" />
        </PresentationLayer>
      )}
      <LeaveSessionDialog open={props.showNavBlocker} onProceed={props.onNavProceed} onCancel={props.onNavCancel} />
      {(props.isSubmitting || props.uploadError) && (
        <CaptionerUploadOverlay
          error={props.uploadError}
          uploadProgress={props.uploadProgress}
          onRetry={props.onRetryUpload}
          onDownloadPdf={props.onDownloadPdf}
          onDownloadDocx={props.onDownloadDocx}
        />
      )}
      <EndSessionDialog
        open={props.showEndModal && !props.isSubmitting}
        onOpenChange={(open) => {
          if (!open) props.onCloseModal()
        }}
        isSessionActive={props.isSessionActive}
        onSubmit={props.onSubmitSession}
        onDownloadPdf={props.onDownloadPdf}
        onDownloadDocx={props.onDownloadDocx}
      />
    </div>
  )
}
