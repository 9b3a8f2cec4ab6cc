// The assistant panel: start, connecting and conversation screens over the conversation's context.
import {
  AudioLinesIcon,
  ChevronDownIcon,
  InfoIcon,
  KeyboardIcon,
  MicIcon,
  PhoneOffIcon,
  SendIcon,
  SettingsIcon,
  UserIcon,
  Volume2Icon,
  VolumeXIcon,
  XIcon,
} from 'lucide-react'
import { useEffect, useRef, type ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { VoicePickerDialog } from '../../account'
import { inputDeviceName, RecordingSettingsDialog } from '../../recording'
import {
  AssistantIcon,
  brandColours,
  Button,
  cn,
  Input,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Spinner,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../ui'
import { agentQuestionMaxLength } from '../agent/agentClient'
import { useStudyAssistantContext } from '../conversation/StudyAssistantProvider'
import { toOrbAgentState } from '../orb/orbMotion'
import { VoiceOrb } from '../orb/VoiceOrb'

export type DisplayMode = 'speaking' | 'thinking' | 'listening'

export function displayModeOf(agentMode: string, agentIsThinking: boolean): DisplayMode {
  if (agentMode === 'speaking') return 'speaking'
  return agentIsThinking ? 'thinking' : 'listening'
}

/** A device's label, or "Microphone " and the first 8 characters of its id. */
const orbColours = [brandColours[0], brandColours[1]] as const

function WithTooltip({ label, children }: { label: string; children: ReactNode }) {
  return (
    <Tooltip delayDuration={300}>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  )
}

export function StudyAssistantPanel() {
  const { t } = useTranslation()
  const context = useStudyAssistantContext()
  const status = context.connectionStatus
  return (
    <section
      aria-label={t('session.studyAssistantPanelLabel')}
      className="flex h-full min-h-0 flex-col"
      data-testid="study-assistant-panel"
    >
      {status === 'idle' ? <StartScreen /> : status === 'connecting' ? <ConnectingScreen /> : <ConversationScreen />}
    </section>
  )
}

function StartScreen() {
  const { t } = useTranslation()
  const c = useStudyAssistantContext()
  const voiceName = c.voices.find((voice) => voice.voiceId === c.selectedVoiceId)?.name ?? t('session.assistantVoice')
  return (
    <div className="flex min-h-0 flex-1 flex-col items-center gap-4 overflow-y-auto p-6 text-center">
      <div className="size-24 shrink-0">
        <VoiceOrb colors={orbColours} />
      </div>
      <div className="flex flex-col gap-1">
        <p className="font-medium">{t('session.studyAssistantGreeting')}</p>
        <p className="text-sm text-muted-foreground">{t('session.studyAssistantDescription')}</p>
      </div>
      {c.voices.length > 0 && (
        <div className="flex w-full max-w-80 flex-col gap-1 text-left">
          <span className="text-xs text-muted-foreground">{t('session.assistantVoice')}</span>
          <Button
            variant="outline"
            className="justify-between"
            aria-label={`${t('session.assistantVoice')}: ${voiceName}`}
            onClick={() => c.setVoicePickerOpen(true)}
          >
            <span className="truncate">{voiceName}</span>
            <ChevronDownIcon />
          </Button>
        </div>
      )}
      {c.inputDevices.length > 0 && (
        <div className="flex w-full max-w-80 flex-col gap-1 text-left">
          <label htmlFor="mic-select" className="text-xs text-muted-foreground">
            {t('session.microphone')}
          </label>
          <Select value={c.selectedInputDeviceId} onValueChange={(deviceId) => c.changeInputDevice(deviceId)}>
            <SelectTrigger id="mic-select" size="sm" aria-label={t('session.microphone')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent position="popper">
              {c.inputDevices.map((device) => (
                <SelectItem key={device.deviceId} value={device.deviceId}>
                  {inputDeviceName(device)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </div>
      )}
      {c.voicesLoading && (
        <div role="status" className="flex items-center gap-2 text-sm text-muted-foreground">
          <Spinner className="size-4" />
          {t('session.loadingVoices')}
        </div>
      )}
      <div className="flex w-full max-w-80 flex-col items-center gap-2">
        <Button className="w-full" disabled={c.voicesLoading} onClick={() => void c.startSession(false)}>
          <MicIcon />
          {t('session.startVoiceConversation')}
        </Button>
        <span className="text-xs text-muted-foreground">{t('session.cantTalkRightNow')}</span>
        <Button
          variant="outline"
          className="w-full"
          disabled={c.voicesLoading}
          onClick={() => void c.startSession(true)}
        >
          {t('session.startTextConversation')}
        </Button>
      </div>
      <VoicePickerDialog
        open={c.voicePickerOpen}
        onClose={() => c.setVoicePickerOpen(false)}
        voices={c.voices}
        defaultVoiceId={c.defaultVoiceId}
        selectedVoiceId={c.selectedVoiceId}
        displayLanguageName={c.displayLanguageName}
        onConfirm={c.setSelectedVoiceId}
        onPreviewVoice={c.onPreviewVoice}
      />
    </div>
  )
}

function ConnectingScreen() {
  const { t } = useTranslation()
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-4 p-6" role="status">
      <div className="size-20">
        <VoiceOrb colors={orbColours} agentState="thinking" />
      </div>
      <p className="text-sm text-muted-foreground">{t('session.connectingToAssistant')}</p>
    </div>
  )
}

function MessageRow({ role, text }: { role: 'user' | 'agent'; text: string }) {
  const agent = role === 'agent'
  return (
    <div
      className={cn('flex max-w-[90%] items-start gap-2', agent ? 'self-start' : 'flex-row-reverse self-end')}
      data-role={role}
    >
      <span
        className={cn(
          'flex size-7 shrink-0 items-center justify-center rounded-full',
          agent ? 'bg-muted text-primary' : 'bg-primary text-primary-foreground',
        )}
        aria-hidden="true"
      >
        {agent ? <AssistantIcon className="size-4" /> : <UserIcon className="size-4" />}
      </span>
      {/* Agent text is plain text: React escapes it, it is never markup. */}
      <div
        className={cn(
          'rounded-xl px-3 py-2 text-sm break-words whitespace-pre-wrap',
          agent ? 'border bg-card' : 'bg-primary text-primary-foreground',
        )}
      >
        {text}
      </div>
    </div>
  )
}

function ConversationScreen() {
  const { t } = useTranslation()
  const c = useStudyAssistantContext()
  const list = useRef<HTMLDivElement>(null)
  const mode = displayModeOf(c.agentMode, c.agentIsThinking)
  const connected = c.connectionStatus === 'connected'

  useEffect(() => {
    const element = list.current
    element?.scrollTo?.({ top: element.scrollHeight, behavior: 'smooth' })
  }, [c.messages, c.agentIsThinking])

  const voiceToggleLabel = t(c.agentCanTalk ? 'session.muteAgent' : 'session.unmuteAgent')
  const voiceToggle = (
    <WithTooltip label={voiceToggleLabel}>
      <Button
        variant="ghost"
        size="icon"
        aria-label={voiceToggleLabel}
        aria-pressed={!c.agentCanTalk}
        disabled={!connected}
        onClick={c.toggleAgentVoice}
      >
        {c.agentCanTalk ? <Volume2Icon /> : <VolumeXIcon />}
      </Button>
    </WithTooltip>
  )
  const micSettings = (
    <WithTooltip label={t('session.microphone')}>
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('session.microphone')}
        onClick={() => c.setMicSettingsOpen(true)}
      >
        <SettingsIcon />
      </Button>
    </WithTooltip>
  )

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      {c.showDisclaimer && (
        <div className="m-3 flex items-start gap-2 rounded-lg border bg-muted/50 p-3 text-xs">
          <InfoIcon className="size-4 shrink-0" aria-hidden="true" />
          <p className="flex-1">{t('session.aiDisclaimer')}</p>
          <WithTooltip label={t('common.close')}>
            <Button variant="ghost" size="icon-xs" aria-label={t('common.close')} onClick={c.dismissDisclaimer}>
              <XIcon />
            </Button>
          </WithTooltip>
        </div>
      )}
      <div
        ref={list}
        className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto p-3"
        data-testid="assistant-messages"
      >
        {c.messages.map((message, index) => (
          <MessageRow key={index} role={message.role} text={message.text} />
        ))}
        {c.agentIsThinking && (
          <div className="flex items-start gap-2 self-start" role="status" aria-label={t('session.statusThinking')}>
            <span
              className="flex size-7 items-center justify-center rounded-full bg-muted text-primary"
              aria-hidden="true"
            >
              <AssistantIcon className="size-4" />
            </span>
            <div className="flex gap-1 rounded-xl border bg-card px-3 py-3">
              {[0, 150, 300].map((delay) => (
                <span
                  key={delay}
                  className="size-1.5 animate-bounce rounded-full bg-muted-foreground motion-reduce:animate-none"
                  style={{ animationDelay: `${delay}ms` }}
                />
              ))}
            </div>
          </div>
        )}
        {connected && !c.agentIsThinking && (
          <div
            className="flex items-center gap-2 text-xs text-muted-foreground"
            aria-live="polite"
            data-testid="assistant-status"
          >
            <span
              className={cn(
                'size-2 animate-pulse rounded-full motion-reduce:animate-none',
                mode === 'speaking' ? 'bg-primary' : 'bg-status-success',
              )}
            />
            {t(mode === 'speaking' ? 'session.statusSpeaking' : 'session.statusListening')}
          </div>
        )}
        {c.error && (
          <p role="alert" className="text-sm text-destructive">
            {c.error}
          </p>
        )}
        {c.connectionStatus === 'disconnected' && c.messages.length > 0 && !c.error && (
          <p className="text-center text-xs text-muted-foreground">{t('session.conversationEnded')}</p>
        )}
      </div>
      <div className="border-t p-3">
        {c.connectionStatus === 'disconnected' ? (
          <Button className="w-full" onClick={c.returnToIdle}>
            {t('session.restart')}
          </Button>
        ) : c.userAudioEnabled ? (
          <div className="flex items-center justify-between gap-2">
            {micSettings}
            {voiceToggle}
            <div className="size-20">
              <VoiceOrb
                colors={orbColours}
                agentState={toOrbAgentState(mode)}
                volumeMode="manual"
                manualInput={c.userVolume / 10}
                getOutputVolume={c.getOrbOutputVolume}
              />
            </div>
            <WithTooltip label={t('session.switchToText')}>
              <Button variant="ghost" size="icon" aria-label={t('session.switchToText')} onClick={c.toggleUserAudio}>
                <KeyboardIcon />
              </Button>
            </WithTooltip>
            <WithTooltip label={t('session.endConversation')}>
              <Button
                variant="ghost"
                size="icon"
                className="bg-destructive/10 text-destructive"
                aria-label={t('session.endConversation')}
                onClick={c.endSession}
              >
                <PhoneOffIcon />
              </Button>
            </WithTooltip>
          </div>
        ) : (
          <TextControls micSettings={micSettings} voiceToggle={voiceToggle} />
        )}
      </div>
      <RecordingSettingsDialog
        open={c.micSettingsOpen}
        onOpenChange={c.setMicSettingsOpen}
        devices={c.inputDevices.map((device) => ({ deviceId: device.deviceId, label: inputDeviceName(device) }))}
        selectedDeviceId={c.selectedInputDeviceId}
        onDeviceChange={c.changeInputDevice}
      />
    </div>
  )
}

// From here on the text box says how much more it takes.
export const questionLimitNoticeAt = 200

function QuestionLimitNotice({ length }: { length: number }) {
  const { t, i18n } = useTranslation()
  const left = agentQuestionMaxLength - length
  if (left > questionLimitNoticeAt) return null
  return left > 0 ? (
    <p data-testid="question-limit" className="text-xs text-muted-foreground">
      {t('session.questionCharactersLeft', { count: left })}
    </p>
  ) : (
    <p data-testid="question-limit" role="status" className="text-xs text-status-warning-foreground">
      {t('session.questionLimitReached', { max: new Intl.NumberFormat(i18n.language).format(agentQuestionMaxLength) })}
    </p>
  )
}

function TextControls({ micSettings, voiceToggle }: { micSettings: ReactNode; voiceToggle: ReactNode }) {
  const { t } = useTranslation()
  const c = useStudyAssistantContext()
  const connected = c.connectionStatus === 'connected'
  const hasText = c.textInput.trim() !== ''
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-center gap-2">
        <Input
          className="flex-1"
          value={c.textInput}
          maxLength={agentQuestionMaxLength}
          placeholder={t('session.typeQuestion')}
          aria-label={t('session.typeQuestion')}
          disabled={!connected}
          onChange={(event) => {
            c.setTextInput(event.target.value)
            c.sendUserActivity()
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey) {
              event.preventDefault()
              c.sendMessage()
            }
          }}
        />
        {hasText ? (
          <WithTooltip label={t('session.send')}>
            <Button size="icon" aria-label={t('session.send')} disabled={!connected} onClick={c.sendMessage}>
              <SendIcon />
            </Button>
          </WithTooltip>
        ) : (
          <WithTooltip label={t('session.startVoice')}>
            <Button
              size="icon"
              variant="outline"
              aria-label={t('session.startVoice')}
              disabled={!connected}
              onClick={c.toggleUserAudio}
            >
              <AudioLinesIcon />
            </Button>
          </WithTooltip>
        )}
      </div>
      <QuestionLimitNotice length={c.textInput.length} />
      <div className="flex items-center gap-1">
        {micSettings}
        {voiceToggle}
        <Button variant="ghost" className="ml-auto text-destructive" disabled={!connected} onClick={c.endSession}>
          <PhoneOffIcon />
          {t('session.endConversation')}
        </Button>
      </div>
    </div>
  )
}
