export const podium = {
  title: 'Podium Device Setup',
  standbyInfo:
    'Sessions are limited to 3 hours, after which the session will automatically end and the recording will be processed.',
  phases: {
    STANDBY: 'Choose a Podium device to begin',
    PREPARE_PREVIEW: 'Connecting to preview',
    PREVIEWING: 'Live preview',
  },
  loading: {
    preparingPreview: 'Connecting to preview stream...',
    takingOver: 'Taking over — ending the current recording…',
  },
  actions: {
    refreshing: 'Refreshing camera list',
    refresh: 'Refresh',
    proceed: 'Proceed',
    startRecording: 'Start recording',
    stopRecording: 'Stop recording',
    deleteRecording: 'Delete recording',
    mutePreviewAudio: 'Mute preview audio',
    unmutePreviewAudio: 'Unmute preview audio',
  },
  cameraList: {
    label: 'Available Podium devices',
    heading: 'Device list',
    loading: 'Loading devices...',
    empty: 'No Podium devices found.',
    recordingSince: 'Started {{duration}} ago',
    yourSession: 'Your session',
    columns: {
      name: 'Name',
      status: 'Status',
    },
    status: {
      online: 'Online',
      offline: 'Offline',
      recording: 'Recording',
      paused: 'Paused',
      needsAttention: 'Needs attention',
    },
  },
  sessionTitle: {
    label: 'Session title',
    placeholder: 'Auto-generated after device selection',
    resumingExisting: "Resuming your session in progress — the title can't be changed here.",
  },
  devices: {
    cameraLabel: 'Camera',
    microphoneLabel: 'Microphone',
    cameraPlaceholder: 'Select a camera',
    microphonePlaceholder: 'Select a microphone',
    cameraEmpty: 'No cameras reported',
    microphoneEmpty: 'No microphones reported',
  },
  stopwatch: {
    minutesElapsed_one: '{{count}} minute elapsed',
    minutesElapsed_other: '{{count}} minutes elapsed',
    fiveMinutesRemaining: 'Five minutes remaining before the session ends automatically.',
  },
  errors: {
    cameraListFailed: 'Could not load Podium devices.',
    previewFailed: 'Could not start preview stream.',
    previewConnect: 'Lost connection to preview stream.',
    deviceUpdateFailed: 'Could not change the active device.',
    recordingStartFailed: 'Could not start recording.',
    recordingStopFailed: 'Could not stop recording.',
    recordingPauseFailed: 'Could not pause or resume recording.',
    recordingDiscardFailed: 'Could not discard recording.',
    maxTimeReached: 'Time limit reached at {{time}}. Recording paused. End the session to save it.',
    maxTimeReachedResumeBlocked:
      'Time limit reached, so this recording cannot be resumed. End the session to save it.',
    permissionDenied: "You don't have permission to access the instructor camera.",
    discardRestartFailed:
      "Recording discarded, but the preview couldn't be restarted. Try again from the setup screen.",
    takeoverFailed: "Couldn't take over the Podium. Please try again.",
    releaseTimeout: 'The Podium is still saving the previous recording. Please try again in a moment.',
    resumeUnavailable: 'That Podium session is no longer available to resume.',
    devicePermission: "The Podium can't record — camera or microphone access isn't granted on the device.",
    deviceReported: 'The Podium hit a problem saving your recording ({{stage}}).',
    deviceReportedWithDetail: 'The Podium reported a problem ({{stage}}): {{detail}}',
    deviceReportedUnknownStage: 'unknown stage',
  },
  permission: {
    cameraBlocked:
      "This Podium can't record — camera access hasn't been granted on the device. Grant Camera and Microphone access in System Settings on the Podium Mac.",
    microphoneBlocked:
      "This Podium can't record — microphone access hasn't been granted on the device. Grant Camera and Microphone access in System Settings on the Podium Mac.",
  },
  watchdog: {
    offline: 'Connection to the Podium lost — if it still has power, the recording continues on the device.',
    preemptedTitle: 'Podium taken over',
    preempted:
      'Another user took over this Podium. Your recording up to that point is being saved and will appear in your sessions.',
    endedTitle: 'Recording stopped',
    ended: 'The recording was stopped on the Podium.',
  },
  processingDialog: {
    title: 'Recording is being processed',
    body: 'Your recording will appear in your sessions once the Podium device finishes uploading.',
  },
  confirmations: {
    endSession: 'Are you sure you want to end this session?',
    discardRecording: 'Are you sure you want to permanently delete this recording?',
    leavePage: 'Recording in progress. If you leave this page, the recording will end.',
    endSessionTitle: 'End session?',
    endSessionConfirm: 'End session',
    discardRecordingTitle: 'Delete recording?',
    discardRecordingConfirm: 'Delete',
    preemptTitle: 'Take over this Podium?',
    preemptDescription:
      "{{name}} is currently recording. Taking over will stop and save that recording. You'll then preview and start your own.",
    preemptThisDevice: 'This Podium',
    preemptTypePrompt: 'Type the Podium name to confirm:',
    preemptConfirm: 'Stop & take over',
  },
  accessibility: {
    videoLabel: 'Live preview from selected camera',
    videoLabelNamed: 'Live preview from {{name}}',
  },
  banner: {
    activeTitle: 'You have a Podium recording active',
    unnamedPodium: 'Podium',
    stop: 'Stop recording',
    view: 'View session',
    stopped: 'Recording stopped. It will appear in your sessions once processed.',
  },
}
