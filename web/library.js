// JavaScript the program's libraries call from their own inline code without declaring it: SDL's
// browser audio calls dynCall for its callback and resumes the audio context at the first touch
// or key (autoResumeAudioContext), as browsers require.
mergeInto(LibraryManager.library, {
  upmerge_page_needs__deps: ['$dynCall', '$autoResumeAudioContext'],
  upmerge_page_needs: function() {},
});
